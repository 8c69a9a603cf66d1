/*
 * Keeps the protected identifiers by describing their list to `SettingsFile`, which does the
 * reading and changing; every result comes back through `fromSettings`.
 */
#include "Platform/ProtectedApps.h"

#include "Language/Lang.h"
#include "Platform/SettingsFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ProtectedApps {

namespace {

constexpr qsizetype maxIdentifier = 255;

// A bundle identifier is one printable word; anything else in the list means the file is not ours.
bool isIdentifier(const QString &text)
{
    if (text.isEmpty() || text.size() > maxIdentifier)
        return false;
    // A plain space counts as printable, so it needs its own test. The check goes by UTF-16 unit,
    // so a character stored as a surrogate pair is refused.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || !c.isPrint() || c == u'/'; });
}

QString listName()
{
    return L(u"보호한 앱 목록"_s, u"the list of protected apps"_s);
}

const SettingsFile::Kind &kind()
{
    // `listName` is passed as a function, so the language is not fixed when this static is first
    // built.
    static const SettingsFile::Kind list {
        .fileName = u"protected.json"_s, .key = u"bundleIDs"_s, .isEntry = &isIdentifier, .listName = &listName};
    return list;
}

Reading fromSettings(SettingsFile::Reading reading)
{
    return {.bundleIDs = std::move(reading.entries), .problem = std::move(reading.problem)};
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

Reading change(const QString &file, const QStringList &bundleIDs, bool protect)
{
    for (const QString &id : bundleIDs) {
        // One malformed identifier refuses the whole request before anything changes. Unprotecting
        // skips the check, as such text matches no valid entry.
        if (protect && !isIdentifier(id))
            return {.bundleIDs = read(file).bundleIDs,
                .problem = L(u"번들 식별자가 아닙니다: "_s, u"not a bundle identifier: "_s) + id};
    }
    return fromSettings(SettingsFile::change(file, kind(), [&](QStringList ids) {
        for (const QString &id : bundleIDs) {
            // Appending does not look for an identifier already listed; removing drops every copy.
            if (protect)
                ids.append(id);
            else
                ids.removeAll(id);
        }
        return ids;
    }));
}

} // namespace ProtectedApps
