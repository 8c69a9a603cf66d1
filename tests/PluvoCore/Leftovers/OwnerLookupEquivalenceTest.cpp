/*
 * Compares the leftover search with a slow, literal restatement of its ownership rule. A generator
 * draws apps with overlapping identifiers, groups and names from a seed and fills a sample Library
 * with items named after them. The reference then walks all other apps for each item and yields
 * the expected scan. One test compares a direct scan with it, the other the rows that a list model
 * prepares in the background from a shared snapshot. Both count the kinds of result they met, so a
 * tree that misses a branch fails instead of passing quietly.
 */
#include "CoroTest.h"
#include "Leftovers/LaunchdJob.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/LeftoverNames.h"
#include "Leftovers/LeftoverReasons.h"
#include "Leftovers/LibrarySnapshot.h"
#include "Model/AppListModel.h"
#include "Model/LeftoverOwners.h"
#include "SampleMac.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The reference's view of a folder. Sorting makes its results comparable item by item with the
// finder's, and a folder that does not exist gives an empty list.
QStringList sortedVisibleNames(const QString &folder)
{
    // Hidden and System widen the listing to entries Qt would leave out, such as broken links. The
    // dot names this lets in are removed in the next step.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &name) { return name.startsWith(u'.'); }),
        names.end());
    std::sort(names.begin(), names.end());
    return names;
}

// Keys come from the file name and, for launchd jobs, from the bundle identifiers the job
// declares. A job called job7 says nothing by its name and can still belong to an app through the
// second set.
QSet<QString> keysOf(const QString &name, const QString &location, const LaunchdJob &job)
{
    const QStringList fromName = LeftoverNames::identityKeys(name, location);
    return QSet<QString>(fromName.cbegin(), fromName.cend()) | job.associatedBundleIDs;
}

bool anyStartsWith(const QSet<QString> &keys, const QString &prefix)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return key.startsWith(prefix); });
}

// The scan as the ownership rule reads: for every item, every other application's owned keys are
// rebuilt and compared in order until one meets the item's keys.
LeftoverScan scanByTheRule(const LeftoverFinder &finder, const AppIdentity &app, const QList<AppIdentity> &others)
{
    // Computed once for the subject, while the loops below rebuild the sets of the others for each
    // item. That is slow, but it leaves no index that could share a mistake with the finder.
    const QSet<QString> owned = app.ownedIdentities();
    // A single namesake, in any letter case, turns name matching off for the subject: with "Tool
    // 7" and "TOOL 7" both present, a folder called "Tool 7" is credited to neither by name.
    bool nameIsUnique = true;
    for (const AppIdentity &other : others) {
        if (QString::compare(other.name, app.name, Qt::CaseInsensitive) == 0)
            nameIsUnique = false;
    }
    LeftoverScan result;
    for (const QString &location : LeftoverFinder::userLocations()) {
        // The whole location is passed over and the scan flagged, even when the folder holds
        // nothing.
        if (LeftoverFinder::containerLocations().contains(location) && !finder.canReadContainers) {
            result.skippedForPermission = true;
            continue;
        }
        const QString folder = finder.home + u"/Library/"_s + location;
        for (const QString &name : sortedVisibleNames(folder)) {
            const QString item = folder + u'/' + name;
            const LaunchdJob job = launchdJob(item, location);
            const QSet<QString> keys = keysOf(name, location, job);
            // Set by the first other app that owns one of the keys. The order of others therefore
            // matters: when several own the item, the first one gives the shared entry its name
            // and reason.
            bool decided = false;
            for (const AppIdentity &other : others) {
                if (other.ownedIdentities().intersects(keys)) {
                    // The subject needs a stake of its own for the item to be listed as shared: an
                    // owned key, or a key that continues its bundle identifier. The added dot
                    // keeps com.vendor1.app1 from reaching com.vendor1.app12.
                    if (keys.intersects(owned) || anyStartsWith(keys, app.bundleID + u'.'))
                        result.items.append({item, LeftoverKind::shared(other.name),
                            LeftoverReasons::sharedWith(name, location, job, other)});
                    // Reached whether or not an entry was added. An item that another app owns and
                    // the subject has no stake in is dropped here, and cannot come back as a name
                    // match below.
                    decided = true;
                    break;
                }
            }
            if (decided)
                continue;
            // Tried from the strongest link to the weakest: an owned key, then a job that runs
            // something of the app, then the plain name. The reason is dereferenced in the first
            // two cases because the condition just met is what that reason describes.
            if (keys.intersects(owned))
                result.items.append({item, LeftoverKind::exact(), *LeftoverReasons::own(name, location, job, app)});
            else if (job.runs(app))
                result.items.append({item, LeftoverKind::exact(), *LeftoverReasons::own(name, location, job, app)});
            else if (nameIsUnique && LeftoverNames::matchesName(name, location, app))
                result.items.append({item, LeftoverKind::nameMatch(), LeftoverReasons::nameMatch(name, app)});
        }
    }
    // The system area is stricter. There is no shared kind and no match by name, and an item that
    // another app also owns is left out.
    for (const QString &location : LeftoverFinder::systemLocations()) {
        const QString folder = finder.systemLibrary + u'/' + location;
        for (const QString &name : sortedVisibleNames(folder)) {
            const QString item = folder + u'/' + name;
            const LaunchdJob job = launchdJob(item, location);
            const QSet<QString> keys = keysOf(name, location, job);
            if (!keys.intersects(owned) && !job.runs(app))
                continue;
            // Unlike in the user area, it does not matter which app makes the claim, so the order
            // of others has no effect here.
            const bool claimed = std::any_of(others.cbegin(), others.cend(),
                [&](const AppIdentity &other) { return other.ownedIdentities().intersects(keys); });
            if (!claimed)
                result.items.append(
                    {item, LeftoverKind::systemArea(), *LeftoverReasons::own(name, location, job, app)});
        }
    }
    return result;
}

// A crowded Mac: apps from a few vendors that share groups, claim each other's identifiers as
// nested ids, repeat bundle ids and names, and leave items under every form of name.
class CrowdedMac
{
public:
    // Works in three steps that depend on each other: plan the identities, write the bundles, then
    // fill the Library, whose jobs refer to the final bundle paths.
    CrowdedMac(const SampleMac &mac, unsigned seed, int appCount)
        : m_mac(mac)
        , m_random(seed)
    {
        // Apps are appended one at a time because plan() borrows identifiers from those already in
        // the list. The first app has nobody to borrow from.
        for (int i = 0; i < appCount; ++i)
            m_apps.append(plan(i));
        // Until now url holds a bare name such as App3, and here it becomes the path of the
        // written bundle. Nested identifiers and groups are not passed to the bundle. They exist
        // only in the identity.
        for (AppIdentity &app : m_apps) {
            SampleApp bundle = m_mac.app(u"/Applications/%1.app"_s.arg(app.url));
            bundle.id(app.bundleID).name(app.name);
            app.url = bundle.write();
        }
        fillLibrary();
    }

    const QList<AppIdentity> &apps() const { return m_apps; }

    // Removes the subject by position, since bundle identifiers repeat and could take out a second
    // app. Each call advances the generator, so the order of calls is part of what a seed
    // reproduces.
    QList<AppIdentity> othersInRandomOrder(qsizetype subject)
    {
        QList<AppIdentity> others = m_apps;
        others.removeAt(subject);
        std::shuffle(others.begin(), others.end(), m_random);
        return others;
    }

private:
    // Gives 0 up to bound - 1, so bound must be at least 1.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }

    // Turns k into one of three forms. For example, 6 gives TEAM06ABCD.com.vendor2.shared, 7 gives
    // group.com.vendor3.shared7 and 8 gives com.vendor0.suite. Callers draw k from twelve values,
    // few enough for apps to end up in the same group.
    QString group(int k) const
    {
        switch (k % 3) {
        case 0:
            return u"TEAM%1ABCD.com.vendor%2.shared"_s.arg(k % 10, 2, 10, QChar(u'0')).arg(k % 4);
        case 1:
            return u"group.com.vendor%1.shared%2"_s.arg(k % 4).arg(k);
        default:
            return u"com.vendor%1.suite"_s.arg(k % 4);
        }
    }

    AppIdentity plan(int i)
    {
        // Four vendors, thirty numbers and sixty names are small pools for about thirty apps, so
        // some collisions come by chance even before the forced ones below.
        const int vendor = pick(4);
        AppIdentity app {.url = u"App%1"_s.arg(i),
            .bundleID = u"com.vendor%1.app%2"_s.arg(vendor).arg(pick(30)),
            .name = u"Tool %1"_s.arg(pick(60))};
        // An upper-case name can become a namesake that differs in letter case alone.
        if (chance(10))
            app.name = app.name.toUpper();
        // Repeats an earlier bundle identifier. This has to come before the helpers, which are
        // built from the final identifier.
        if (!m_apps.isEmpty() && chance(10))
            app.bundleID = m_apps.at(pick(int(m_apps.size()))).bundleID;
        for (int n = pick(3); n > 0; --n)
            app.nestedBundleIDs.append(app.bundleID + u".helper%1"_s.arg(pick(3)));
        // Claims an identifier beneath another app's own, such as com.vendor1.app4.plugin. One app
        // then owns the key while the other merely has it as a continuation, which is the second
        // way to a shared item.
        if (!m_apps.isEmpty() && chance(25))
            app.nestedBundleIDs.append(m_apps.at(pick(int(m_apps.size()))).bundleID + u".plugin"_s);
        for (int g = pick(3); g > 0; --g)
            app.appGroups.append(group(pick(12)));
        return app;
    }

    // Two draws in six give a key outside the chosen app's owned set as a rule: one that continues
    // its bundle identifier, and one with an unknown number that the generator gives to no app.
    // The other four take an owned key.
    QString someKey()
    {
        const AppIdentity &app = m_apps.at(pick(int(m_apps.size())));
        const QStringList owned = app.ownedIdentities().values();
        // The owned set is a hash set whose order can differ from run to run. Without sorting, the
        // same seed would pick different keys.
        QStringList sorted = owned;
        std::sort(sorted.begin(), sorted.end());
        switch (pick(6)) {
        case 0:
            return app.bundleID + u".extra"_s;
        case 1:
            return u"com.vendor%1.unknown%2"_s.arg(pick(4)).arg(pick(5));
        default:
            return sorted.at(pick(int(sorted.size())));
        }
    }

    // Draws one of the name forms the key rules have to take apart. The app for plain names and
    // the key are drawn independently, so they may belong to different apps. Repeated draws can
    // give the same name, and a folder then holds fewer items than the number of calls.
    QString nameFor(const QString &location)
    {
        const AppIdentity &app = m_apps.at(pick(int(m_apps.size())));
        const QString key = someKey();
        switch (pick(12)) {
        case 0:
            return key + u".plist"_s;
        case 1:
            return key + u".plist.lockfile"_s;
        case 2:
            return key + u".ShipIt"_s;
        case 3:
            return key + u".savedState"_s;
        case 4:
            // The per-host form is used in the ByHost folder alone. Elsewhere the same draw gives
            // a cookie file.
            return location == u"Preferences/ByHost" ? SampleMac::byHostName(key) : key + u".binarycookies"_s;
        case 5:
            return u"ABCDEFGHIJ."_s + key;
        case 6:
            return u"group."_s + key;
        case 7:
            return chance(50) ? app.name.toLower() : app.name;
        case 8:
            // Both spellings of the suffix are made, so that a difference in the treatment of
            // letter case would show.
            return app.name + (chance(50) ? u"-updater"_s : u"-UPDATER"_s);
        case 9:
            // A dot name carries a real key and must still be ignored, by the finder as by the
            // reference.
            return u'.' + key;
        default:
            return key;
        }
    }

    // Associated identifiers and a program are drawn separately, so a job may have both, one or
    // neither. The program sits inside some app's bundle, which can tie the job to that app
    // without any identifier.
    void addJob(const QString &folder, int serial)
    {
        SampleJob job;
        if (chance(50)) {
            QStringList associated;
            for (int n = 1 + pick(2); n > 0; --n)
                associated.append(someKey());
            job.associatedBundleIdentifiers = associated;
        }
        if (chance(50)) {
            const QString program = m_apps.at(pick(int(m_apps.size()))).url + u"/Contents/MacOS/agent"_s;
            if (chance(50))
                job.program = program;
            else
                job.programArguments = {program};
        }
        // Half of the jobs have a neutral name such as job7, which leaves their contents as the
        // sole link to an app.
        const QString name = chance(50) ? someKey() : u"job%1"_s.arg(serial);
        m_mac.launchJob(folder, name, job);
    }

    void fillLibrary()
    {
        for (const QString &location : LeftoverFinder::userLocations()) {
            for (int n = 0; n < 25; ++n)
                m_mac.userFile(location, nameFor(location));
        }
        for (const QString &location : LeftoverFinder::systemLocations()) {
            for (int n = 0; n < 15; ++n)
                m_mac.systemFile(location, nameFor(location));
        }
        // Jobs come on top of the random files above, because those carry no launchd contents for
        // the job rules to read.
        for (int n = 0; n < 20; ++n) {
            addJob(m_mac.userLibrary(u"LaunchAgents"_s), n);
            addJob(m_mac.systemLibrary(u"LaunchAgents"_s), n);
            addJob(m_mac.systemLibrary(u"LaunchDaemons"_s), n);
        }
    }

    // Held by reference, so the sample Mac must outlive this object. The tests declare it first.
    const SampleMac &m_mac;
    std::mt19937 m_random;
    QList<AppIdentity> m_apps;
};

// The names of the other applications that own a key of a user-area item.
QSet<QString> ownerNames(const SampleMac &mac, const Leftover &item, const QList<AppIdentity> &others)
{
    // Undoes the path building of the scan. A location may itself contain a slash, as
    // Preferences/ByHost does, so the name is what follows the last one. This works for paths
    // under the user Library only, and shared items, the ones passed in, come from there.
    const QString relative = item.url.mid(mac.userLibrary().size() + 1);
    const QString location = relative.left(relative.lastIndexOf(u'/'));
    const QString name = relative.mid(relative.lastIndexOf(u'/') + 1);
    const QSet<QString> keys = keysOf(name, location, launchdJob(item.url, location));
    QSet<QString> names;
    for (const AppIdentity &other : others) {
        if (other.ownedIdentities().intersects(keys))
            names.insert(other.name);
    }
    return names;
}

// The finder as the composition root wires it: one snapshot per reading.
AppListModel::LeftoverFinding snapshotFinding(const LeftoverFinder &finder)
{
    // The finder is captured by value. Changing the caller's finder later has no effect on this
    // closure, which is why the test below hands the model a new one.
    return [finder](const QList<AppIdentity> &known) -> AppListModel::LeftoverSearch {
        // Shared ownership keeps the snapshot alive for as long as the returned search is, after
        // this call has ended.
        const auto snapshot = std::make_shared<const LibrarySnapshot>(finder, known);
        return [snapshot](const AppIdentity &app) { return snapshot->scan(app); };
    };
}

// A model whose catalog and owners are fixed lists, with the real leftover search and nothing
// else of the system behind it.
std::unique_ptr<AppListModel> modelOf(
    const QList<AppIdentity> &listed, const QList<AppIdentity> &owners, const LeftoverFinder &finder)
{
    const auto none = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
    return std::make_unique<AppListModel>(AppListModel::Services {
        .catalog = [listed]() -> QCoro::Task<QList<AppIdentity>> { co_return QList<AppIdentity>(listed); },
        .owners = [owners]() -> QCoro::Task<QList<AppIdentity>> { co_return QList<AppIdentity>(owners); },
        .finder = snapshotFinding(finder),
        .sizer = [](QStringList paths, std::stop_token) -> QCoro::Task<QList<qint64>> {
            // One size for each path, as the model expects. Zero will do, because these tests do
            // not look at sizes.
            co_return QList<qint64>(paths.size(), 0);
        },
        .remover = [](QList<RemovalRequest>) -> QCoro::Task<RemovalReport> { co_return RemovalReport {}; },
        .running = none,
        .identify = [](const QString &) { return std::optional<AppIdentity>(); },
        .safety = [](const QString &) { return std::optional<SafetyRejection>(); },
        .lastUsed = [](const QString &) { return std::optional<QDateTime>(); },
        .backgroundActive = [](QList<AppIdentity>) -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); },
    });
}

// Uses the same comparison as the uniqueness check in the reference, so it tells when name
// matching was off for an app.
bool hasNamesake(const AppIdentity &app, const QList<AppIdentity> &others)
{
    return std::any_of(others.cbegin(), others.cend(),
        [&](const AppIdentity &other) { return QString::compare(other.name, app.name, Qt::CaseInsensitive) == 0; });
}

} // namespace

TEST(OwnerLookup, IndexedScansEqualTheRuleOnCrowdedTrees)
{
    QHash<LeftoverKind::Case, int> kinds;
    int sharedAmongSeveral = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        QTemporaryDir dir;
        const SampleMac mac(dir.path());
        CrowdedMac crowded(mac, seed, 30);
        // Every second application is the subject; its others come in a fresh random order.
        for (qsizetype subject = 0; subject < crowded.apps().size(); subject += 2) {
            // Subjects 0, 4, 8 and so on may read containers, while 2, 6, 10 and so on may not, so
            // each tree covers both settings.
            const LeftoverFinder finder {
                .home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = subject % 4 == 0};
            const AppIdentity &app = crowded.apps().at(subject);
            const QList<AppIdentity> others = crowded.othersInRandomOrder(subject);
            const LeftoverScan expected = scanByTheRule(finder, app, others);
            // Stops at the first difference. The seed and the position in the message are enough
            // to find the case again.
            ASSERT_EQ(finder.scan(app, others), expected) << "seed " << seed << ", app " << subject;
            for (const Leftover &item : expected.items) {
                ++kinds[item.kind.kind];
                // Items with two or more other owners are the ones where the order of others
                // decides the name shown, so they are counted apart.
                if (item.kind.kind == LeftoverKind::Case::shared && ownerNames(mac, item, others).size() > 1)
                    ++sharedAmongSeveral;
            }
        }
    }
    // The trees must reach every branch of the rule, or the equality above proves little.
    for (const auto kind : {LeftoverKind::Case::exact, LeftoverKind::Case::nameMatch, LeftoverKind::Case::systemArea,
             LeftoverKind::Case::shared})
        EXPECT_GT(kinds.value(kind), 5) << int(kind);
    EXPECT_GT(sharedAmongSeveral, 5);
}

TEST(OwnerLookup, WholePreparationEqualsThePerAppScanItemByItem)
{
    QHash<LeftoverKind::Case, int> kinds;
    int withNamesake = 0;
    int fromJobs = 0;
    for (unsigned seed : {4u, 5u, 6u}) {
        QTemporaryDir dir;
        const SampleMac mac(dir.path());
        const CrowdedMac crowded(mac, seed, 27);
        // Two thirds are listed; the owners overlap them, with stale identities for the shared
        // paths that the listed ones must replace, and bring applications of their own.
        const QList<AppIdentity> listed = crowded.apps().mid(0, 18);
        QList<AppIdentity> owners = crowded.apps().mid(9);
        // The first nine owners are those common apps. If a stale identity were kept, shared items
        // would carry a name ending in " (old)" and the comparison would fail.
        for (qsizetype i = 0; i < 9; ++i) {
            owners[i].name += u" (old)"_s;
            owners[i].appGroups.append(u"group.com.vendor0.shared1"_s);
        }
        LeftoverFinder finder {.home = mac.home(), .systemLibrary = mac.systemLibrary()};
        const auto model = modelOf(listed, owners, finder);
        await(model->load());

        // One model goes through both settings, so the second round also tests the change of
        // finder on rows that are already prepared.
        for (const bool containers : {false, true}) {
            if (containers) {
                finder.canReadContainers = true;
                // Replacing the finder clears the stored scans. Otherwise the wait below would be
                // satisfied at once by the results of the first round.
                model->replaceFinder(snapshotFinding(finder));
            }
            model->startBackgroundPrepare();
            // The preparation runs from the event loop, so the test turns it until each row has
            // its scan. Rows must not be dereferenced before that.
            ASSERT_TRUE(spinUntil([&] {
                const QList<AppRow> &rows = model->rows();
                return std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
            }));
            for (const AppRow &row : model->rows()) {
                // The order of this list matters to the reference, because the first owner names a
                // shared item.
                const QList<AppIdentity> others = otherApps(owners, listed, row.id());
                const LeftoverScan expected = scanByTheRule(finder, row.app, others);
                ASSERT_EQ(row.scan->skippedForPermission, !containers);
                // Equal sizes are required first, which keeps the index in the loop below within
                // both lists.
                ASSERT_EQ(row.scan->items.size(), expected.items.size())
                    << "seed " << seed << ", " << row.id().toStdString();
                for (qsizetype i = 0; i < expected.items.size(); ++i)
                    ASSERT_EQ(row.scan->items.at(i), expected.items.at(i)) << "seed " << seed << ", item " << i;
                withNamesake += hasNamesake(row.app, others);
                for (const Leftover &item : expected.items) {
                    ++kinds[item.kind.kind];
                    // Counts by path: anything in LaunchAgents or LaunchDaemons adds one, since
                    // the comparison yields 0 or 1.
                    fromJobs += item.url.contains(u"/Launch"_s);
                }
            }
        }
    }
    for (const auto kind : {LeftoverKind::Case::exact, LeftoverKind::Case::nameMatch, LeftoverKind::Case::systemArea,
             LeftoverKind::Case::shared})
        EXPECT_GT(kinds.value(kind), 5) << int(kind);
    EXPECT_GT(withNamesake, 5);
    EXPECT_GT(fromJobs, 5);
}
