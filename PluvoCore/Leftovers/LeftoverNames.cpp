/*
 * Reads item names in Library folders in three independent ways: as a list of identity keys, as a
 * name with one ending removed, and as a direct match with an application's name. The suffix lists
 * and the special locations come from LeftoverFinder, while the host identifier pattern and the
 * everyday extensions are kept here. The functions work on text alone and keep no state between
 * calls beyond constants built on first use.
 */
#include "Leftovers/LeftoverNames.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/LeftoverFinder.h"

#include <QRegularExpression>
#include <QVarLengthArray>

using namespace Qt::StringLiterals;

namespace {

namespace Config {

const auto byHostLocation = u"Preferences/ByHost"_s;
const auto plistSuffix = u".plist"_s;

// macOS names per-host preferences "<identifier>.<hardware UUID>.plist".
const QRegularExpression &hostUUIDPattern()
{
    // One compiled pattern per thread, so that scans on several threads never share its state.
    thread_local const QRegularExpression pattern(u"\\.[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$"_s);
    return pattern;
}

// Extensions of the files apps write beside their folders, which no identifier ends with.
const QStringList &fileExtensions()
{
    // Each entry holds a single leading dot, so none is the ending of another and their order does
    // not affect the result.
    static const QStringList extensions {u".log"_s, u".txt"_s, u".json"_s, u".db"_s, u".sqlite"_s, u".sqlite3"_s,
        u".xml"_s, u".dat"_s, u".lock"_s, u".pid"_s, u".ini"_s, u".cfg"_s, u".conf"_s, u".bak"_s, u".tmp"_s};
    return extensions;
}

} // namespace Config

} // namespace

namespace LeftoverNames {

QStringList identityKeys(const QString &name, const QString &location)
{
    QVarLengthArray<QString, 8> identifiers {name};
    for (const QString &suffix : LeftoverFinder::exactSuffixes()) {
        if (name.endsWith(suffix)) {
            identifiers.append(name.chopped(suffix.size()));
            break;
        }
    }
    // For "org.sample.Tool.01234567-89AB-CDEF-0123-456789ABCDEF.plist" the pattern matches from
    // the dot before the identifier, which adds "org.sample.Tool". The pattern is anchored at the
    // end, so ".plist" has to come off first.
    if (location == Config::byHostLocation && name.endsWith(Config::plistSuffix)) {
        const QString base = name.chopped(Config::plistSuffix.size());
        const QRegularExpressionMatch match = Config::hostUUIDPattern().match(base);
        if (match.hasMatch())
            identifiers.append(base.left(match.capturedStart()));
    }
    // The count is taken before the loop appends, so updater suffixes come off the forms gathered
    // above but not off the loop's own results. Access is by index because an append may move the
    // storage.
    const qsizetype named = identifiers.size();
    for (qsizetype i = 0; i < named; ++i) {
        for (const QString &suffix : LeftoverFinder::updaterSuffixes()) {
            if (identifiers.at(i).endsWith(suffix))
                identifiers.append(identifiers.at(i).chopped(suffix.size()));
        }
    }
    // Keys keep the order of discovery, those of the full name first.
    QStringList keys;
    for (const QString &identifier : std::as_const(identifiers)) {
        for (QString &candidate : candidateIdentities(identifier)) {
            if (!keys.contains(candidate))
                keys.append(std::move(candidate));
        }
    }
    return keys;
}

QString withoutExtension(const QString &name)
{
    for (const QString &suffix : LeftoverFinder::exactSuffixes()) {
        if (name.endsWith(suffix))
            return name.chopped(suffix.size());
    }
    // Reached only when no finder suffix fits, and a single ending is removed: "a.log.txt" becomes
    // "a.log". The size check leaves a file called just ".log" whole instead of returning an empty
    // name.
    for (const QString &extension : Config::fileExtensions()) {
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return name.chopped(extension.size());
    }
    return name;
}

bool matchesName(const QString &name, const QString &location, const AppIdentity &app)
{
    if (!LeftoverFinder::nameMatchLocations().contains(location))
        return false;
    // The whole name must be equal, since a prefix match would also claim items of applications
    // with longer names.
    if (QString::compare(name, app.name, Qt::CaseInsensitive) == 0)
        return true;
    if (location == LeftoverFinder::updaterCacheLocation())
        return QString::compare(name, app.name + LeftoverFinder::updaterCacheSuffix(), Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace LeftoverNames
