#include "Leftovers/LeftoverFinder.h"

#include "Leftovers/LaunchdJob.h"
#include "Leftovers/LeftoverNames.h"
#include "Leftovers/OwnerIndex.h"

#include <QDirIterator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The names directly in `folder`, hidden ones left out, in character-code order; nothing when
// the folder is missing or cannot be listed.
QStringList children(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        QString name = it.fileName();
        if (!name.startsWith(u'.'))
            names.append(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool meets(const QStringList &keys, const QSet<QString> &owned)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return owned.contains(key); });
}

bool anyStartsWith(const QStringList &keys, const QString &prefix)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return key.startsWith(prefix); });
}

// The keys of one item: those read off its name, then the bundles its launchd job names.
QStringList itemKeys(const QString &name, const QString &location, const LaunchdJob &job)
{
    QStringList keys = LeftoverNames::identityKeys(name, location);
    for (const QString &id : job.associatedBundleIDs) {
        if (!keys.contains(id))
            keys.append(id);
    }
    return keys;
}

} // namespace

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
    return u"-updater"_s;
}

LeftoverScan LeftoverFinder::scan(const AppIdentity &app, const QList<AppIdentity> &others) const
{
    const QSet<QString> owned = app.ownedIdentities();
    const OwnerIndex owners(others);
    const QString bundlePrefix = app.bundleID + u'.';
    const bool nameIsUnique = std::none_of(others.cbegin(), others.cend(),
        [&](const AppIdentity &other) { return QString::compare(other.name, app.name, Qt::CaseInsensitive) == 0; });

    LeftoverScan result;
    const QString userLibrary = home + u"/Library"_s;
    for (const QString &location : userLocations()) {
        if (containerLocations().contains(location) && !canReadContainers) {
            result.skippedForPermission = true;
            continue;
        }
        const QString folder = userLibrary + u'/' + location;
        const bool holdsJobs = launchdLocations().contains(location);
        const bool namesCount = nameMatchLocations().contains(location);
        for (const QString &name : children(folder)) {
            const QString item = folder + u'/' + name;
            const LaunchdJob job = holdsJobs ? launchdJob(item, location) : LaunchdJob {};
            const QStringList keys = itemKeys(name, location, job);
            if (const auto owner = owners.firstOwner(keys)) {
                if (meets(keys, owned) || anyStartsWith(keys, bundlePrefix))
                    result.items.append({item, LeftoverKind::shared(others.at(*owner).name)});
            } else if (meets(keys, owned) || job.runs(app)) {
                result.items.append({item, LeftoverKind::exact()});
            } else if (namesCount && nameIsUnique && LeftoverNames::matchesName(name, location, app)) {
                result.items.append({item, LeftoverKind::nameMatch()});
            }
        }
    }

    for (const QString &location : systemLocations()) {
        const QString folder = systemLibrary + u'/' + location;
        const bool holdsJobs = launchdLocations().contains(location);
        for (const QString &name : children(folder)) {
            const QString item = folder + u'/' + name;
            const LaunchdJob job = holdsJobs ? launchdJob(item, location) : LaunchdJob {};
            const QStringList keys = itemKeys(name, location, job);
            if (!meets(keys, owned) && !job.runs(app))
                continue;
            // Another application's claim keeps a system item out: it is never offered as shared.
            if (owners.firstOwner(keys))
                continue;
            result.items.append({item, LeftoverKind::systemArea()});
        }
    }
    return result;
}
