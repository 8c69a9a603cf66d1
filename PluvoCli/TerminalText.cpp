#include "TerminalText.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace TerminalText {

namespace {

QString escaped(char32_t c)
{
    switch (c) {
    case U'\a':
        return u"\\a"_s;
    case U'\b':
        return u"\\b"_s;
    case U'\t':
        return u"\\t"_s;
    case U'\n':
        return u"\\n"_s;
    case U'\v':
        return u"\\v"_s;
    case U'\f':
        return u"\\f"_s;
    case U'\r':
        return u"\\r"_s;
    case 0x1B:
        return u"\\e"_s;
    default:
        break;
    }
    if (c <= 0xFF)
        return u"\\x"_s + QString::number(uint(c), 16).rightJustified(2, u'0');
    return u"\\u{"_s + QString::number(uint(c), 16) + u'}';
}

} // namespace

// C0 and C1 controls and DEL drive the terminal (C1's CSI starts an escape sequence by itself
// on some terminals); the bidirectional embeddings, overrides and isolates make a terminal show
// the text after them in another order than it is.
bool needsEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
        || c == 0x200E || c == 0x200F || c == 0x061C;
}

QString visible(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (needsEscape(c))
            result += escaped(c);
        else
            result += QString::fromUcs4(&c, 1);
    }
    return result;
}

} // namespace TerminalText
