/*
 * Exercises how the model loads its app list and then fills each row with a leftover scan and
 * sizes, mostly while several of these operations overlap. Gates in the harness hold a service
 * call open, so a test can start a reload, a second walk or a new finder at a chosen moment and
 * then let the older work finish. The common rule is that a result is stored only if the list and
 * finder it was built from are still current. Scans, size measurements and stopped walks are
 * counted to show that no work is repeated or carried on needlessly.
 */
#include "ModelHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Phase = AppListModel::Phase;

const AppIdentity alphaApp = ModelHarness::app(u"Alpha"_s);
const AppIdentity betaApp = ModelHarness::app(u"Beta"_s);
const AppIdentity gammaApp = ModelHarness::app(u"Gamma"_s);

// Builds a scan with one exact item and one shared item under base. The shared one cannot be
// selected, yet its size is still measured.
LeftoverScan scanOf(const QString &base)
{
    return {
        .items = {{base + u"/exact"_s, LeftoverKind::exact()}, {base + u"/shared"_s, LeftoverKind::shared(u"X"_s)}}};
}

} // namespace

TEST(AppListModelLoading, AwaitsServicesInOrderAndPublishesRows)
{
    ModelHarness h;
    // With the catalog held, the call log shows how far load gets by itself: it must stop after
    // the first service.
    h.catalogGate = std::make_shared<Gate>();
    h.catalog = {alphaApp, betaApp};
    // Running apps are matched by bundle ID, background activity and last use by path, so each
    // flag below tests a different key.
    h.running = {betaApp.bundleID};
    h.backgroundActive = {alphaApp.url};
    h.lastUsed = {{alphaApp.url, ModelHarness::daysAgo(3)}};

    auto loading = h.model().load();
    EXPECT_EQ(h.model().phase(), Phase::loading());
    EXPECT_EQ(h.calls, QStringList {u"catalog"_s}) << "owners must wait for the catalog";
    h.catalogGate->open();
    await(std::move(loading));

    EXPECT_EQ(h.calls, (QStringList {u"catalog"_s, u"catalog done"_s, u"owners"_s, u"running"_s, u"background"_s}));
    EXPECT_EQ(h.model().phase(), Phase::ready());
    ASSERT_EQ(h.model().rows().size(), 2);
    const AppRow &a = h.model().rows()[0];
    const AppRow &b = h.model().rows()[1];
    EXPECT_EQ(a.app, alphaApp);
    EXPECT_FALSE(a.isRunning);
    EXPECT_TRUE(a.isActiveInBackground);
    EXPECT_EQ(a.lastUsed, ModelHarness::daysAgo(3));
    EXPECT_TRUE(b.isRunning);
    EXPECT_FALSE(b.isActiveInBackground);
    EXPECT_EQ(b.lastUsed, std::nullopt);
}

TEST(AppListModelLoading, ReloadClearsPicksAndFocusButKeepsQueryAndFilter)
{
    ModelHarness h;
    h.loadApps({alphaApp, betaApp});
    h.model().toggle(alphaApp.id());
    h.model().focus(betaApp.id());
    h.model().setQuery(u"al"_s);
    h.model().setFilter(ListFilter::unused);

    // An empty catalog is a valid result: the phase is ready again, not an error, and picks and
    // focus go because their rows are gone.
    h.loadApps({});

    EXPECT_TRUE(h.model().rows().isEmpty());
    EXPECT_EQ(h.model().phase(), Phase::ready());
    EXPECT_TRUE(h.model().selected().isEmpty());
    EXPECT_TRUE(h.model().pickOrder().isEmpty());
    EXPECT_EQ(h.model().focused(), std::nullopt);
    EXPECT_EQ(h.model().query(), u"al"_s);
    EXPECT_EQ(h.model().filter(), ListFilter::unused);
}

TEST(AppListModelLoading, PrepareOrderIsPickedThenUnusedOldestFirstThenAllOnce)
{
    ModelHarness h;
    const AppIdentity delta = ModelHarness::app(u"Delta"_s);
    // alphaApp has no last use date. By age alone the order would be gammaApp at 400 days, delta
    // at 300 and betaApp at 200.
    h.lastUsed = {{betaApp.url, ModelHarness::daysAgo(200)}, {gammaApp.url, ModelHarness::daysAgo(400)},
        {delta.url, ModelHarness::daysAgo(300)}};
    h.loadApps({alphaApp, betaApp, gammaApp, delta});
    h.model().toggle(delta.id());
    h.model().toggle(alphaApp.id());

    // Both picks come first, though not in the order they were ticked: delta was picked before
    // alphaApp. gammaApp and betaApp follow, oldest first, and delta is not listed again for being
    // unused.
    EXPECT_EQ(h.model().prepareOrder(), (QStringList {alphaApp.id(), delta.id(), gammaApp.id(), betaApp.id()}));
}

TEST(AppListModelLoading, PreparedRowHoldsScanAndOneSizePerPath)
{
    ModelHarness h;
    // gammaApp and Elsewhere are known as owners but have no row, so they can reach the search
    // only through the owner list.
    h.owners = {gammaApp, ModelHarness::app(u"Elsewhere"_s)};
    h.scans = {{alphaApp.url, scanOf(u"/L/alpha"_s)}};
    h.sizes = {{alphaApp.url, 100}, {u"/L/alpha/exact"_s, 10}, {u"/L/alpha/shared"_s, 5}};
    h.loadApps({alphaApp, betaApp});

    h.prepare(alphaApp.id());

    const AppRow &row = h.model().rows()[0];
    EXPECT_EQ(row.scan, scanOf(u"/L/alpha"_s));
    EXPECT_EQ(row.bytes, h.sizes) << "the bundle and every item, the unselectable one included";
    ASSERT_EQ(h.othersSeen.size(), 1);
    QStringList others;
    for (const AppIdentity &app : h.othersSeen[0])
        others.append(app.id());
    // Sorted so that the check covers which apps were passed, not their order.
    others.sort();
    EXPECT_EQ(others,
        (QStringList {u"/Applications/Beta.app"_s, u"/Applications/Elsewhere.app"_s, u"/Applications/Gamma.app"_s}))
        << "owners and rows, unique by path, without the app itself";

    h.prepare(alphaApp.id());
    h.prepare(u"/Applications/Nowhere.app"_s);
    EXPECT_EQ(h.scanCount, 1) << "a row with a scan and an unknown id are left alone";
}

TEST(AppListModelLoading, ARowsOwnIdentityReplacesAnOwnerWithTheSamePath)
{
    ModelHarness h;
    AppIdentity staleBeta = betaApp;
    // Same path, different name: comparing the whole identity below shows which of the two copies
    // was kept.
    staleBeta.name = u"Old Beta"_s;
    h.owners = {staleBeta};
    h.loadApps({alphaApp, betaApp});

    h.prepare(alphaApp.id());

    ASSERT_EQ(h.othersSeen.size(), 1);
    EXPECT_EQ(h.othersSeen[0], QList<AppIdentity> {betaApp});
}

TEST(AppListModelLoading, OneLibraryReadingServesEveryScanUntilTheListOrTheFinderChanges)
{
    ModelHarness h;
    h.owners = {gammaApp};
    h.loadApps({alphaApp, betaApp});

    h.prepare(alphaApp.id());
    h.prepare(betaApp.id());
    ASSERT_EQ(h.knownSeen.size(), 1) << "both scans answer from one reading";
    // Owners come first, then the rows. Unlike the list of others for a single scan, this one
    // includes the app being scanned, because the reading is shared by all rows.
    EXPECT_EQ(h.knownSeen[0], (QList<AppIdentity> {gammaApp, alphaApp, betaApp}));
    EXPECT_EQ(h.scanCount, 2);

    h.loadApps({betaApp});
    h.prepare(betaApp.id());
    ASSERT_EQ(h.knownSeen.size(), 2) << "a reload reads the Library again";
    EXPECT_EQ(h.knownSeen[1], (QList<AppIdentity> {gammaApp, betaApp}));

    int readings = 0;
    // A finder works in two steps: the outer call reads the Library once for the known apps, and
    // the search it returns is then asked about one app at a time. Counting the outer calls
    // therefore counts readings, not scans.
    h.model().replaceFinder([&readings](const QList<AppIdentity> &) -> AppListModel::LeftoverSearch {
        ++readings;
        return [](const AppIdentity &) { return LeftoverScan {}; };
    });
    // betaApp already had a scan, so this would do nothing had replaceFinder not cleared it.
    h.prepare(betaApp.id());
    EXPECT_EQ(readings, 1) << "a new finder reads the Library itself";
    EXPECT_EQ(h.knownSeen.size(), 2);
}

TEST(AppListModelLoading, ResultOfAPreparationStartedBeforeAReloadIsDropped)
{
    ModelHarness h;
    h.loadApps({alphaApp});
    h.sizeGate = std::make_shared<Gate>();
    auto preparing = h.model().prepare(alphaApp.id());
    // One waiter at the gate means the preparation has passed its scan and is held while
    // measuring, so the reload below surely falls between its start and its result.
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 1; }));

    // The reload has to finish before the gate opens; otherwise the result could arrive while its
    // list was still the current one.
    h.loadApps({alphaApp});
    h.sizeGate->open();
    await(std::move(preparing));

    EXPECT_EQ(h.model().rows()[0].scan, std::nullopt) << "the new list has a row with that id, yet the result is stale";
}

TEST(AppListModelLoading, ResultOfAPreparationStartedDuringALoadIsDropped)
{
    ModelHarness h;
    h.loadApps({alphaApp});
    h.catalogGate = std::make_shared<Gate>();
    h.sizeGate = std::make_shared<Gate>();
    auto reload = h.model().load();
    // The old row is still there while the load waits for its catalog, so the preparation finds
    // its id and starts. Being newer than the load's start does not save its result.
    auto preparing = h.model().prepare(alphaApp.id());
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 1; }));

    h.catalogGate->open();
    await(std::move(reload));
    h.sizeGate->open();
    await(std::move(preparing));

    EXPECT_EQ(h.model().rows()[0].scan, std::nullopt) << "built from the list the load replaced";
}

TEST(AppListModelLoading, TheNewestOfOverlappingLoadsPublishesWhicheverFinishesFirst)
{
    for (const bool newerFinishesFirst : {true, false}) {
        ModelHarness h;
        const auto older = std::make_shared<Gate>();
        const auto newer = std::make_shared<Gate>();
        // The gates are handed out in call order, the first to the older load and the second to
        // the newer one.
        h.catalogGates = {older, newer};
        h.catalog = {alphaApp};
        auto first = h.model().load();
        h.catalog = {betaApp, gammaApp};
        auto second = h.model().load();

        (newerFinishesFirst ? newer : older)->open();
        (newerFinishesFirst ? older : newer)->open();
        await(std::move(first));
        await(std::move(second));

        // Two rows can only be the second catalog, as the first held alphaApp alone. In the round
        // where the older load finishes last, it must not overwrite them.
        ASSERT_EQ(h.model().rows().size(), 2) << "newer finishes first: " << newerFinishesFirst;
        EXPECT_EQ(h.model().rows()[0].app, betaApp);
        EXPECT_EQ(h.model().phase(), Phase::ready());
    }
}

TEST(AppListModelLoading, ReplacingTheFinderInvalidatesScansAndDropsResultsInFlight)
{
    ModelHarness h;
    h.scans = {{betaApp.url, scanOf(u"/L/beta"_s)}};
    h.loadApps({alphaApp, betaApp});
    h.prepare(betaApp.id());
    h.model().toggle(betaApp.id());
    h.model().setChecked(u"/L/beta/exact"_s, betaApp.id(), false);
    // Set only after betaApp has been prepared, which would otherwise be held here as well. The
    // test needs one row with a stored scan and one still in flight.
    h.sizeGate = std::make_shared<Gate>();
    auto preparing = h.model().prepare(alphaApp.id());
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 1; }));

    h.model().replaceFinder([](const QList<AppIdentity> &) -> AppListModel::LeftoverSearch {
        return [](const AppIdentity &) { return LeftoverScan {}; };
    });
    h.sizeGate->open();
    await(std::move(preparing));

    for (const AppRow &row : h.model().rows()) {
        EXPECT_EQ(row.scan, std::nullopt);
        EXPECT_TRUE(row.bytes.isEmpty());
    }
    // What the user chose outlives the scan it was chosen from: the unticked path is remembered
    // although no scan lists it at this moment. The focus came from toggle, as nothing here calls
    // focus.
    EXPECT_EQ(h.model().rows()[1].unchecked, QSet<QString> {u"/L/beta/exact"_s});
    EXPECT_EQ(h.model().selected(), QSet<QString> {betaApp.id()});
    EXPECT_EQ(h.model().focused(), betaApp.id());
}

TEST(AppListModelLoading, CancellingBackgroundWorkFinishesTheCurrentRowAndStopsTheOneAhead)
{
    ModelHarness h;
    h.loadApps({alphaApp, betaApp, gammaApp});
    h.sizeGate = std::make_shared<Gate>();
    h.model().startBackgroundPrepare();
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 2; })) << "alphaApp, and betaApp started ahead";

    // Cancels the first walk and starts a second at alphaApp, whose rows wait for the sizes the
    // first walk's are measuring rather than walking the same folders again.
    h.model().startBackgroundPrepare();
    // Both walks scanned alphaApp and betaApp, 2 + 2 = 4, while the number waiting at the gate
    // stays at two because the second walk joins the measurements already running.
    ASSERT_TRUE(spinUntil([&] { return h.scanCount == 4; }));
    EXPECT_EQ(h.sizeGate->waiting(), 2);
    auto reload = h.model().load(); // cancels the second walk
    h.sizeGate->open();
    await(std::move(reload));
    // The condition is never true, so this runs for the whole timeout and gives any work wrongly
    // left alive the time to show up in the counts below.
    spinUntil([] { return false; }, 200);

    EXPECT_EQ(h.scanCount, 4) << "each walk went no further than its current row and the one ahead";
    QStringList stopped = h.stoppedWalks;
    // The two walks may be stopped in either order.
    stopped.sort();
    EXPECT_EQ(stopped, (QStringList {alphaApp.url, betaApp.url}))
        << "the reload stops every walk whose result it drops";
    EXPECT_EQ(h.sized.size(), 2) << "the stopped walks' paths were not walked again for a dropped generation";
    EXPECT_EQ(h.model().rows()[2].scan, std::nullopt);
}

TEST(AppListModelLoading, CancelledWalkStillStoresTheRowItWasPreparing)
{
    ModelHarness h;
    h.loadApps({alphaApp, betaApp, gammaApp});
    h.sizeGate = std::make_shared<Gate>();
    h.model().startBackgroundPrepare();
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 2; })) << "alphaApp, and betaApp started ahead";

    // The plan is empty, so nothing is removed and the list stays the same. That is why alphaApp's
    // result is still valid and gets stored, unlike after a reload.
    await(h.model().remove(RemovalPlan {})); // a removal cancels the walk without touching the generation
    h.sizeGate->open();
    ASSERT_TRUE(spinUntil([&] { return h.model().rows()[0].scan.has_value(); }));
    spinUntil([] { return false; }, 200);

    // One scan for alphaApp and one for betaApp; a third would mean the walk had gone on to
    // gammaApp.
    EXPECT_EQ(h.scanCount, 2);
    EXPECT_EQ(h.stoppedWalks, QStringList {betaApp.url}) << "the walk ahead was stopped, the current one was not";
    EXPECT_EQ(h.model().rows()[1].scan, std::nullopt) << "a stopped walk's partial sizes are never stored";
    EXPECT_EQ(h.model().rows()[2].scan, std::nullopt) << "the walk stopped before gammaApp";
}

TEST(AppListModelLoading, WalkStoresRowsOneAtATimeInItsOrder)
{
    ModelHarness h;
    h.scans = {{alphaApp.url, scanOf(u"/L/alpha"_s)}, {gammaApp.url, scanOf(u"/L/gamma"_s)}};
    h.loadApps({alphaApp, betaApp, gammaApp});
    QStringList stored;
    // The rows are read at each signal. Several rows stored under one signal would be noted in row
    // order, so gammaApp ahead of alphaApp shows that it was stored and announced on its own.
    QObject::connect(&h.model(), &AppListModel::changed, [&] {
        for (const AppRow &row : h.model().rows()) {
            if (row.scan && !stored.contains(row.id()))
                stored.append(row.id());
        }
    });

    await(h.model().prepareInOrder({gammaApp.id(), alphaApp.id(), betaApp.id()}));

    EXPECT_EQ(stored, (QStringList {gammaApp.id(), alphaApp.id(), betaApp.id()}));
    // No sizes were set up, and the harness then measures each path as 1.
    EXPECT_EQ(h.model().rows()[2].bytes,
        (QMap<QString, qint64> {{gammaApp.url, 1}, {u"/L/gamma/exact"_s, 1}, {u"/L/gamma/shared"_s, 1}}));
    EXPECT_TRUE(h.stoppedWalks.isEmpty());
}

TEST(AppListModelLoading, WalkWithoutSizingFindsTheLeftoversAndMeasuresNothing)
{
    ModelHarness h;
    h.scans = {{alphaApp.url, scanOf(u"/L/alpha"_s)}, {betaApp.url, scanOf(u"/L/beta"_s)}};
    h.loadApps({alphaApp, betaApp});

    // Skipping the sizes still stores the scan, so a row with a scan and no bytes is a legal
    // state: the presence of a scan does not prove that anything was measured.
    await(h.model().prepareInOrder({alphaApp.id(), betaApp.id()}, AppListModel::Sizing::skipped));

    EXPECT_EQ(h.model().rows()[0].scan, scanOf(u"/L/alpha"_s));
    EXPECT_EQ(h.model().rows()[1].scan, scanOf(u"/L/beta"_s));
    EXPECT_TRUE(h.model().rows()[1].bytes.isEmpty());
    EXPECT_TRUE(h.sized.isEmpty());
}

// A folder two apps share, such as a group container, is walked for the first and its size
// handed to the second, until the next scan generation measures it again: in order with another
// app between them, in order with the second found while the first's walk still runs, and with
// every app measured in one walk.
TEST(AppListModelLoading, AFolderSharedByTwoAppsIsMeasuredOncePerGeneration)
{
    enum class Way { inOrderApart, inOrderWhileWalking, together };
    for (const Way way : {Way::inOrderApart, Way::inOrderWhileWalking, Way::together}) {
        SCOPED_TRACE(int(way));
        ModelHarness h;
        LeftoverScan alpha = scanOf(u"/L/alpha"_s);
        LeftoverScan beta = scanOf(u"/L/beta"_s);
        const Leftover group {u"/L/Group Containers/TEAM.shared"_s, LeftoverKind::exact()};
        alpha.items.append(group);
        beta.items.append(group);
        h.scans = {{alphaApp.url, alpha}, {betaApp.url, beta}, {gammaApp.url, scanOf(u"/L/gamma"_s)}};
        // Only the shared folder gets a size of its own. The other paths measure as 1, so 700 in a
        // row can only have come from the folder.
        h.sizes = {{group.url, 700}};
        h.loadApps({alphaApp, betaApp, gammaApp});

        if (way == Way::inOrderApart) {
            // gammaApp in between gives alphaApp's walk time to end, so betaApp has to take the
            // size from a finished measurement.
            await(h.model().prepareInOrder({alphaApp.id(), gammaApp.id(), betaApp.id()}));
        } else if (way == Way::inOrderWhileWalking) {
            h.sizeGate = std::make_shared<Gate>();
            auto walk = h.model().prepareInOrder({alphaApp.id(), betaApp.id(), gammaApp.id()});
            // Two waiters mean betaApp's walk is under way with its own paths while the shared
            // folder is still being measured for alphaApp, so it has to wait for that size instead
            // of reading a stored one.
            ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 2; })) << "betaApp's walk started ahead";
            h.sizeGate->open();
            await(std::move(walk));
        } else {
            await(h.model().prepareTogether({alphaApp.id(), betaApp.id(), gammaApp.id()}));
            // Removing duplicates must change nothing, which checks every path of the joint walk
            // and not just the shared folder.
            QStringList once = h.sized;
            once.removeDuplicates();
            EXPECT_EQ(h.sized, once) << "one walk, each path once";
        }

        EXPECT_EQ(h.sized.count(group.url), 1);
        EXPECT_EQ(h.model().rows()[0].bytes.value(group.url), 700);
        EXPECT_EQ(h.model().rows()[1].bytes.value(group.url), 700);
        EXPECT_EQ(h.model().rows()[1].bytes.value(u"/L/beta/exact"_s), 1);
        EXPECT_EQ(h.model().rows()[2].scan, scanOf(u"/L/gamma"_s));

        h.sized.clear();
        h.sizeGate.reset();
        // The new size tells a fresh measurement from a remembered one: a row still showing 700
        // after the reload would have been served from the generation before.
        h.sizes[group.url] = 900;
        h.loadApps({alphaApp, betaApp, gammaApp});
        await(h.model().prepareInOrder({betaApp.id()}));
        EXPECT_EQ(h.sized.count(group.url), 1);
        EXPECT_EQ(h.model().rows()[1].bytes.value(group.url), 900);
    }
}

TEST(AppListModelLoading, TwoPreparationsOfOneRowStoreOneResult)
{
    ModelHarness h;
    h.scans = {{alphaApp.url, scanOf(u"/L/alpha"_s)}};
    h.loadApps({alphaApp});
    h.sizeGate = std::make_shared<Gate>();
    auto first = h.model().prepare(alphaApp.id());
    auto second = h.model().prepare(alphaApp.id());
    // The first walk reaches the gate on a pool thread of its own, some time after its scan.
    ASSERT_TRUE(spinUntil([&] { return h.scanCount == 2 && h.sizeGate->waiting() > 0; }));
    EXPECT_EQ(h.sizeGate->waiting(), 1) << "the second waits for the first's walk";
    int changes = 0;
    // Connected while both preparations are held, so that just the storing of results is counted.
    QObject::connect(&h.model(), &AppListModel::changed, [&] { ++changes; });

    h.sizeGate->open();
    await(std::move(first));
    await(std::move(second));

    EXPECT_EQ(h.scanCount, 2);
    EXPECT_EQ(changes, 1) << "the second result finds a scan present and is dropped";
    EXPECT_EQ(h.model().rows()[0].scan, scanOf(u"/L/alpha"_s));
}

TEST(AppListModelLoading, RefreshRunningChangesOnlyTheRunningFlags)
{
    ModelHarness h;
    h.lastUsed = {{alphaApp.url, ModelHarness::daysAgo(10)}};
    h.backgroundActive = {betaApp.url};
    h.loadApps({alphaApp, betaApp});
    h.prepare(alphaApp.id());
    // This copy holds the scan, sizes, last use and background flag. With only one flag edited,
    // comparing whole rows catches any other field the refresh might touch.
    QList<AppRow> before = h.model().rows();

    h.running = {alphaApp.bundleID};
    await(h.model().refreshRunning());

    before[0].isRunning = true;
    EXPECT_EQ(h.model().rows(), before);
}

TEST(AppListModelLoading, TheNewestRunningSetWinsWhicheverRequestFinishesLast)
{
    for (const bool newerFinishesFirst : {true, false}) {
        ModelHarness h;
        h.loadApps({alphaApp, betaApp});
        const auto older = std::make_shared<Gate>();
        const auto newer = std::make_shared<Gate>();
        h.runningGates = {older, newer};
        h.running = {alphaApp.bundleID};
        auto first = h.model().refreshRunning();
        h.running = {betaApp.bundleID};
        auto second = h.model().refreshRunning();

        (newerFinishesFirst ? newer : older)->open();
        (newerFinishesFirst ? older : newer)->open();
        await(std::move(first));
        await(std::move(second));

        EXPECT_FALSE(h.model().rows()[0].isRunning) << "newer finishes first: " << newerFinishesFirst;
        EXPECT_TRUE(h.model().rows()[1].isRunning) << "newer finishes first: " << newerFinishesFirst;
    }
}

TEST(AppListModelLoading, ARunningSetNewerThanTheLoadsOwnSurvivesItsPublication)
{
    ModelHarness h;
    h.catalog = {alphaApp, betaApp};
    const auto loads = std::make_shared<Gate>();
    // There is one gate and the load's own request takes it, so the refresh below runs straight
    // through.
    h.runningGates = {loads};
    h.running = {alphaApp.bundleID};
    auto loading = h.model().load();
    ASSERT_TRUE(spinUntil([&] { return loads->waiting() == 1; }));
    h.running = {betaApp.bundleID};
    // No row has been published yet, so this answer has nothing to be applied to. The model must
    // keep it and prefer it to the load's older set when the rows appear.
    await(h.model().refreshRunning());

    loads->open();
    await(std::move(loading));

    EXPECT_FALSE(h.model().rows()[0].isRunning);
    EXPECT_TRUE(h.model().rows()[1].isRunning);
}
