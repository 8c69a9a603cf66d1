/*
 * Supplies the AppleScript that has Finder delete a batch of paths, and extracts the error number
 * from a failed run's output.
 */
#include "Removal/FinderScript.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace FinderScript {

const QString &source()
{
    // A path that cannot become an alias, such as one already gone, is dropped by the inner `try`
    // instead of failing the batch.
    static const QString text = QStringList{
        u"on run argv"_s,
        u"    set theItems to {}"_s,
        u"    repeat with p in argv"_s,
        u"        try"_s,
        u"            set end of theItems to (POSIX file (p as text)) as alias"_s,
        u"        end try"_s,
        u"    end repeat"_s,
        u"    if theItems is {} then return"_s,
        u"    with timeout of "_s + QString::number(timeoutSeconds) + u" seconds"_s,
        u"        tell application \"Finder\" to delete theItems"_s,
        u"    end timeout"_s,
        u"end run"_s,
    }.join(u'\n');
    return text;
}

std::optional<int> errorCode(const QString &errorOutput)
{
    static const QRegularExpression trailingCode(u"\\((-?[0-9]+)\\)$"_s);
    const QRegularExpressionMatch match = trailingCode.match(errorOutput.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // For "(-128)", six characters long, `mid(1, 4)` leaves "-128".
    const QString matched = match.captured(0);
    bool ok = false;
    const int code = matched.mid(1, matched.size() - 2).toInt(&ok);
    // The pattern accepts any number of digits, so a value outside int's range ends here.
    if (!ok)
        return std::nullopt;
    return code;
}

} // namespace FinderScript
