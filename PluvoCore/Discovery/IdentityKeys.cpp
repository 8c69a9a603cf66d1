/*
 * Derives shorter identifiers from a folder name by removing leading segments one at a time.
 * "group.ABCDE12345.com.example.app" gives itself, then "ABCDE12345.com.example.app", then
 * "com.example.app", where "com" ends the loop.
 */
#include "Discovery/IdentityKeys.h"

#include <algorithm>

namespace {

namespace Config {
constexpr int maxStrips = 3;
constexpr qsizetype teamPrefixLength = 10;
} // namespace Config

bool isStripSegment(QStringView head)
{
    return head == u"group" || head == u"groups";
}

} // namespace

// Upper-case ASCII letters and digits only: a lower-case segment is never a team prefix.
bool isTeamPrefix(QStringView segment)
{
    if (segment.size() != Config::teamPrefixLength)
        return false;
    return std::all_of(
        segment.begin(), segment.end(), [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); });
}

QStringList candidateIdentities(const QString &name)
{
    QStringList result {name};
    // The views point into `name`, which outlives the loop; only accepted forms are copied.
    QStringView remainder(name);
    for (int strip = 0; strip < Config::maxStrips; ++strip) {
        const qsizetype dot = remainder.indexOf(u'.');
        if (dot < 0)
            break;
        const QStringView head = remainder.left(dot);
        const QStringView tail = remainder.mid(dot + 1);
        // "group.notes" stops here, because its remainder "notes" is a single label.
        if (!tail.contains(u'.'))
            break;
        if (!isStripSegment(head) && !isTeamPrefix(head))
            break;
        result.append(tail.toString());
        remainder = tail;
    }
    return result;
}
