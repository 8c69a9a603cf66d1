#include "Model/NameSearch.h"

#include <QList>

namespace NameSearch {

QString trimmed(const QString &query)
{
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = query.size();
    while (begin < end && isBlank(query.at(begin)))
        ++begin;
    while (end > begin && isBlank(query.at(end - 1)))
        --end;
    return query.mid(begin, end - begin);
}

QString folded(const QString &text)
{
    // Decomposing splits accents off their letters so they can be dropped; composing again puts
    // Hangul jamo back into syllables, so that "가" never matches inside "각".
    const QList<uint> decomposed = text.normalized(QString::NormalizationForm_D).toUcs4();
    QString stripped;
    stripped.reserve(text.size());
    for (uint codePoint : decomposed) {
        if (QChar::category(codePoint) == QChar::Mark_NonSpacing)
            continue;
        const char32_t c = codePoint;
        stripped += QString::fromUcs4(&c, 1);
    }
    return stripped.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool matches(const QString &name, const QString &foldedQuery)
{
    return folded(name).contains(foldedQuery);
}

} // namespace NameSearch
