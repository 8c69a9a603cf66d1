/*
 * Holds the fixed tables that say where leftovers are looked for and which name endings are
 * recognised, and runs a single scan through a temporary LibrarySnapshot. Each table is a
 * function-local static, built once on first use even when several threads call, and handed out by
 * const reference.
 */
#include "Leftovers/LeftoverFinder.h"

#include "Leftovers/LibrarySnapshot.h"

using namespace Qt::StringLiterals;

const QStringList &LeftoverFinder::userLocations()
{
    static const QStringList locations {
        u"Application Support"_s,
        u"Caches"_s,
        u"Preferences"_s,
        u"Preferences/ByHost"_s,
        u"Containers"_s,
        u"Group Containers"_s,
        u"Application Scripts"_s,
        u"Saved Application State"_s,
        u"HTTPStorages"_s,
        u"WebKit"_s,
        u"Cookies"_s,
        u"Logs"_s,
        u"LaunchAgents"_s,
    };
    return locations;
}

const QStringList &LeftoverFinder::systemLocations()
{
    static const QStringList locations {
        u"LaunchDaemons"_s, u"LaunchAgents"_s, u"PrivilegedHelperTools"_s, u"Application Support"_s};
    return locations;
}

const QSet<QString> &LeftoverFinder::containerLocations()
{
    static const QSet<QString> locations {u"Containers"_s, u"Group Containers"_s};
    return locations;
}

const QSet<QString> &LeftoverFinder::nameMatchLocations()
{
    // Spelled exactly as in the location lists, since lookups compare the whole string, case
    // included.
    static const QSet<QString> locations {u"Application Support"_s, u"Caches"_s, u"Logs"_s};
    return locations;
}

const QSet<QString> &LeftoverFinder::launchdLocations()
{
    static const QSet<QString> locations {u"LaunchAgents"_s, u"LaunchDaemons"_s};
    return locations;
}

const QStringList &LeftoverFinder::exactSuffixes()
{
    // A longer ending must come before one it ends with, as identityKeys stops at the first match:
    // "com.a.b.plist.lockfile" gives "com.a.b", but with ".lockfile" first it would give
    // "com.a.b.plist".
    static const QStringList suffixes {
        u".plist.lockfile"_s, u".binarycookies"_s, u".savedState"_s, u".lockfile"_s, u".plist"_s};
    return suffixes;
}

const QStringList &LeftoverFinder::updaterSuffixes()
{
    static const QStringList suffixes {u".ShipIt"_s};
    return suffixes;
}

QString LeftoverFinder::updaterCacheLocation()
{
    return u"Caches"_s;
}

QString LeftoverFinder::updaterCacheSuffix()
{
    // Appended to the application's name by matchesName, whereas the suffix lists above are
    // stripped from the item's name.
    return u"-updater"_s;
}

LeftoverScan LeftoverFinder::scan(const AppIdentity &app, const QList<AppIdentity> &others) const
{
    return LibrarySnapshot(*this, others).scan(app);
}
