/*
 * Reads and edits the list of excluded paths by handing `SettingsFile` one description of the
 * file: its name, key, entry test and wording. Both reading and changing turn its result into a
 * `Reading`. No paths are kept here between calls.
 */
#include "Platform/Exclusions.h"

#include "Language/Lang.h"
#include "Platform/SettingsFile.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Exclusions {

namespace {

constexpr qsizetype maxPath = 4096;

// An absolute path in its clean form, of printable characters; anything else in the list means the
// file is not ours.
bool isPath(const QString &text)
{
    // The root "/" fails on length; "/a/" and "/a/../b" fail because `cleanPath` would alter them
    // to "/a" and "/b".
    if (text.size() < 2 || text.size() > maxPath || !text.startsWith(u'/') || QDir::cleanPath(text) != text)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

QString listName()
{
    return L(u"다시 제안하지 않을 항목 목록"_s, u"the list of items never to offer"_s);
}

const SettingsFile::Kind &kind()
{
    static const SettingsFile::Kind list {
        .fileName = u"excluded.json"_s, .key = u"paths"_s, .isEntry = &isPath, .listName = &listName};
    return list;
}

Reading fromSettings(SettingsFile::Reading reading)
{
    return {.paths = std::move(reading.entries), .problem = std::move(reading.problem)};
}

} // namespace

QString fileOf(const QString &home)
{
    return SettingsFile::fileOf(home, kind().fileName);
}

Reading read(const QString &file)
{
    return fromSettings(SettingsFile::read(file, kind()));
}

Reading change(const QString &file, const QStringList &paths, bool exclude)
{
    // Every path is checked before the list is touched, so one bad path rejects the whole batch.
    // Offering again needs no check: removing a path that is not listed does nothing.
    for (const QString &path : paths) {
        if (exclude && !isPath(path))
            return {.paths = read(file).paths,
                .problem = L(u"절대 경로가 아닙니다: "_s, u"not an absolute path: "_s) + path};
    }
    return fromSettings(SettingsFile::change(file, kind(), [&](QStringList listed) {
        for (const QString &path : paths) {
            if (exclude)
                listed.append(path);
            else
                listed.removeAll(path);
        }
        return listed;
    }));
}

} // namespace Exclusions
