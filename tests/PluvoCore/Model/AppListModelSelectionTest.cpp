/*
 * Checks the state the user steers in the list model: filter, search, picks, focus and ticks, and
 * what these allow next. Tests build their own harness, fill its fakes before loading, then call
 * the model and compare rows by name. Picking or focusing a row starts its leftover search and
 * measuring in the background, so checks on scans spin the event loop until the result arrives.
 * The later tests count scans to show that the same row is not prepared twice.
 */
#include "ModelHarness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Phase = AppListModel::Phase;

// Keeps the order of the rows, so comparing its result checks sorting as well as membership.
QStringList names(const QList<AppRow> &rows)
{
    QStringList result;
    for (const AppRow &row : rows)
        result.append(row.app.name);
    return result;
}

} // namespace

TEST(AppListModelSelection, UnusedFollowsTheDateAndTheRunningState)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"NoDate"_s), b = ModelHarness::app(u"Running"_s),
               c = ModelHarness::app(u"Background"_s), d = ModelHarness::app(u"Edge"_s),
               e = ModelHarness::app(u"Past"_s);
    // 15,552,000 seconds are 180 days. Exactly that age does not count as unused, while one second
    // more does. NoDate has no entry and so no last use at all.
    h.lastUsed = {{b.url, ModelHarness::daysAgo(200)}, {c.url, ModelHarness::daysAgo(200)},
        {d.url, ModelHarness::now.addSecs(-15'552'000)}, {e.url, ModelHarness::now.addSecs(-15'552'001)}};
    // Running apps are matched by bundle ID but background ones by path. Both apps are 200 days
    // old, so only their activity keeps them out of the unused list.
    h.running = {b.bundleID};
    h.backgroundActive = {c.url};
    h.loadApps({a, b, c, d, e});

    EXPECT_EQ(names(h.model().visibleRows()),
        (QStringList {u"NoDate"_s, u"Running"_s, u"Background"_s, u"Edge"_s, u"Past"_s}));
    h.model().setFilter(ListFilter::unused);
    EXPECT_EQ(names(h.model().visibleRows()), QStringList {u"Past"_s});
    EXPECT_EQ(h.model().counts(), (AppListModel::Counts {.unused = 1, .all = 5}));
    EXPECT_EQ(h.model().monthsSinceUse(h.model().rows()[0]), std::nullopt);
    // Row 1 is Running: its age is reported even though it is not unused, and 200 days come out as
    // 6 whole months.
    EXPECT_EQ(h.model().monthsSinceUse(h.model().rows()[1]), 6);
}

TEST(AppListModelSelection, UnusedRowsAreOldestFirstAndStableOnTies)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s), b = ModelHarness::app(u"B"_s), c = ModelHarness::app(u"C"_s);
    // A and C tie at 200 days and must keep their catalog order behind B, which is older.
    h.lastUsed = {
        {a.url, ModelHarness::daysAgo(200)}, {b.url, ModelHarness::daysAgo(300)}, {c.url, ModelHarness::daysAgo(200)}};
    // C has no entry and is measured as 1 by the fake, hence the total of 7 + 5 + 1 = 13 below.
    h.sizes = {{a.url, 7}, {b.url, 5}};
    h.loadApps({a, b, c});
    h.model().setFilter(ListFilter::unused);

    EXPECT_EQ(names(h.model().visibleRows()), (QStringList {u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_TRUE(h.model().isSizingUnused());
    h.prepare(a.id());
    h.prepare(b.id());
    // Two of the three sizes are known by now; sizing ends only with the last one.
    EXPECT_TRUE(h.model().isSizingUnused());
    h.prepare(c.id());
    EXPECT_FALSE(h.model().isSizingUnused());
    EXPECT_EQ(h.model().unusedSummary(), (AppListModel::Summary {.apps = 3, .bytes = 13}));
}

TEST(AppListModelSelection, SearchIgnoresCaseAndAccentsKeepsHangulWholeAndCoversHiddenRows)
{
    ModelHarness h;
    const auto resume = ModelHarness::app(u"Résumé Builder"_s), kakao = ModelHarness::app(u"카카오톡"_s),
               kak = ModelHarness::app(u"각도기"_s), plain = ModelHarness::app(u"Notes"_s);
    // Only Notes has a last use, so the unused filter shows it alone. The other apps can be found
    // only if a search looks past the filter.
    h.lastUsed = {{plain.url, ModelHarness::daysAgo(400)}};
    h.loadApps({resume, kakao, kak, plain});
    h.model().setFilter(ListFilter::unused);

    struct Case {
        QString query;
        QStringList expected;
        bool searching = true;
    };
    // Ignoring accents by splitting characters would also split Hangul: 각 begins with the same two
    // letters as 가, so a search for 가 would wrongly find 각도기. A query that is blank after trimming
    // is no search and leaves the filtered list, here just Notes. A newline is not trimmed, so
    // "\nnotes" finds nothing.
    const Case cases[] = {
        {u"resume"_s, {u"Résumé Builder"_s}},
        {u"RÉSUMÉ"_s, {u"Résumé Builder"_s}},
        {u"  \tresume \t"_s, {u"Résumé Builder"_s}},
        {u"카카"_s, {u"카카오톡"_s}},
        {u"가"_s, {}},
        {u"각"_s, {u"각도기"_s}},
        {u"   "_s, {u"Notes"_s}, false},
        {u" \t "_s, {u"Notes"_s}, false},
        {u"\nnotes"_s, {}},
        // Only spaces and tabs are trimmed: a pasted no-break space is a search that finds nothing.
        {u"\u00a0"_s, {}},
    };
    for (const Case &c : cases) {
        h.model().setQuery(c.query);
        EXPECT_EQ(names(h.model().visibleRows()), c.expected) << c.query.toStdString();
        EXPECT_EQ(h.model().isSearching(), c.searching) << c.query.toStdString();
    }
}

TEST(AppListModelSelection, ToggleAndFocusBuildTheDetailRows)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s), b = ModelHarness::app(u"B"_s), c = ModelHarness::app(u"C"_s);
    h.loadApps({a, b, c});

    h.model().toggle(a.id());
    h.model().toggle(b.id());
    // c is focused without being picked, and the detail rows show it after the picks.
    h.model().focus(c.id());
    EXPECT_EQ(names(h.model().detailRows()), (QStringList {u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(h.model().focusedRow()->app, c);

    h.model().toggle(a.id());
    EXPECT_EQ(names(h.model().detailRows()), (QStringList {u"B"_s, u"C"_s}));
    EXPECT_EQ(h.model().focused(), c.id()) << "unpicking a row that is not focused keeps the focus";

    // The first toggle unpicks b while the focus is on c; the second picks it again and moves the
    // focus to it.
    h.model().toggle(b.id());
    h.model().toggle(b.id());
    EXPECT_EQ(h.model().focused(), b.id()) << "picking focuses";
    h.model().toggle(b.id());
    EXPECT_EQ(h.model().focused(), std::nullopt) << "unpicking the focused row clears the focus";
    EXPECT_EQ(h.model().pickOrder(), QStringList {});
    // An id that no row has must change neither the picks nor the focus.
    h.model().toggle(u"/Applications/Missing.app"_s);
    h.model().focus(u"/Applications/Missing.app"_s);
    EXPECT_TRUE(h.model().selected().isEmpty());
    EXPECT_EQ(h.model().focused(), std::nullopt);
    EXPECT_TRUE(spinUntil([&] {
        // Held in a local so that both iterators come from the same list.
        const auto rows = h.model().rows();
        return std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
    })) << "picking and focusing prepare the row";
}

TEST(AppListModelSelection, SelectAllUnusedPicksInUnusedOrderAndFocusesTheFirst)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s), b = ModelHarness::app(u"B"_s), c = ModelHarness::app(u"C"_s);
    // b gets no date and so is not unused. It can be in the result only through its own pick.
    h.lastUsed = {{a.url, ModelHarness::daysAgo(200)}, {c.url, ModelHarness::daysAgo(300)}};
    h.loadApps({a, b, c});
    // Picking and unpicking a must leave no trace, or it would come before b in the order below.
    h.model().toggle(a.id());
    h.model().toggle(a.id());
    h.model().toggle(b.id());

    h.model().selectAllUnused();

    // b was picked already and keeps its place. The unused apps follow, oldest first: c at 300
    // days, then a at 200.
    EXPECT_EQ(h.model().pickOrder(), (QStringList {b.id(), c.id(), a.id()}));
    EXPECT_EQ(h.model().focused(), b.id());
    EXPECT_TRUE(spinUntil([&] { return !h.model().isScanningSelection(); }));

    // Here a has no last use, so nothing is unused and the call must leave picks and focus empty.
    ModelHarness none;
    none.loadApps({a});
    none.model().selectAllUnused();
    EXPECT_TRUE(none.model().selected().isEmpty());
    EXPECT_EQ(none.model().focused(), std::nullopt);
}

TEST(AppListModelSelection, OnlySelectablePathsCanBeUnticked)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s);
    // The three kinds differ in whether a tick can change them: the exact match can, the system
    // and shared items cannot.
    h.scans = {{a.url,
        {.items = {{u"/L/own"_s, LeftoverKind::exact()}, {u"/L/sys"_s, LeftoverKind::systemArea()},
             {u"/L/shared"_s, LeftoverKind::shared(u"B"_s)}}}}};
    h.loadApps({a});
    h.prepare(a.id());

    h.model().setChecked(u"/L/sys"_s, a.id(), false);
    h.model().setChecked(u"/L/shared"_s, a.id(), false);
    EXPECT_TRUE(h.model().rows()[0].unchecked.isEmpty());

    h.model().setChecked(a.url, a.id(), false);
    h.model().setChecked(u"/L/own"_s, a.id(), false);
    // The row stores what was unticked, not what is ticked, so an empty set means that nothing
    // selectable was turned off.
    EXPECT_EQ(h.model().rows()[0].unchecked, (QSet<QString> {a.url, u"/L/own"_s}));
    h.model().setChecked(u"/L/own"_s, a.id(), true);
    EXPECT_EQ(h.model().rows()[0].unchecked, QSet<QString> {a.url});
}

TEST(AppListModelSelection, CanRemoveNeedsReadyPicksThatAreAllScanned)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s);
    h.loadApps({a});
    EXPECT_FALSE(h.model().canRemove()) << "nothing picked";

    // Holds the preparation at its measuring step, so the state between picking and scanned can be
    // observed.
    h.sizeGate = std::make_shared<Gate>();
    h.model().toggle(a.id());
    EXPECT_TRUE(h.model().isScanningSelection());
    EXPECT_FALSE(h.model().canRemove());
    h.sizeGate->open();
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    // The fakes know neither a scan nor a size for a, so the bundle alone counts, at the default
    // of 1.
    EXPECT_EQ(h.model().selectedSummary(), (AppListModel::Summary {.apps = 1, .bytes = 1}));
}

TEST(AppListModelSelection, UserOperationsDoNothingOutsideReady)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s), b = ModelHarness::app(u"B"_s);
    // Makes b unused, so that selectAllUnused would have something to pick if it were not blocked.
    h.lastUsed = {{b.url, ModelHarness::daysAgo(400)}};
    h.loadApps({a, b});
    h.model().toggle(a.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    // The plan has to be made now, because no plan is given out once the removal has started.
    const auto plan = h.model().makeRemovalPlan();
    ASSERT_TRUE(plan);

    h.removerGate = std::make_shared<Gate>();
    auto removing = h.model().remove(*plan);
    ASSERT_EQ(h.model().phase(), Phase::removing());

    // Compares picks and rows with a snapshot from just before the calls. It toggles a picked and
    // an unpicked row, so both directions are covered. It runs in the removing, done and loading
    // phases.
    const auto tryEverything = [&] {
        const auto selected = h.model().selected();
        const auto rows = h.model().rows();
        h.model().toggle(a.id());
        h.model().toggle(b.id());
        h.model().selectAllUnused();
        h.model().setChecked(a.url, a.id(), false);
        EXPECT_EQ(h.model().selected(), selected);
        EXPECT_EQ(h.model().rows(), rows);
        EXPECT_FALSE(h.model().canRemove());
        EXPECT_EQ(h.model().makeRemovalPlan(), std::nullopt);
    };
    tryEverything();
    h.model().focus(b.id());
    EXPECT_EQ(h.model().focused(), b.id()) << "focus works in every phase";

    h.removerGate->open();
    await(std::move(removing));
    ASSERT_EQ(h.model().phase().kind, Phase::Case::done);
    tryEverything();

    h.catalogGate = std::make_shared<Gate>();
    auto loading = h.model().load();
    ASSERT_EQ(h.model().phase(), Phase::loading());
    tryEverything();
    h.catalogGate->open();
    await(std::move(loading));
}

// Arrow keys pass over rows quickly; each row they pass must not start its own leftover search.
TEST(AppListModelSelection, OnlyTheRowTheFocusRestsOnIsPrepared)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s), b = ModelHarness::app(u"B"_s), c = ModelHarness::app(u"C"_s);
    h.loadApps({a, b, c});
    // The calls follow each other without returning to the event loop, like keys pressed in quick
    // succession. The repeated focus on c must not add a second preparation.
    h.model().focus(a.id());
    h.model().focus(b.id());
    h.model().focus(c.id());
    h.model().focus(c.id());
    EXPECT_EQ(h.model().focused(), c.id()) << "the focus itself moves at once";
    ASSERT_TRUE(spinUntil([&] { return h.model().rows()[2].scan.has_value(); }));
    // c is scanned by now. The extra wait lets a late preparation of a or b reach the count before
    // it is checked.
    QTest::qWait(400);
    EXPECT_EQ(h.scanCount, 1);
    EXPECT_FALSE(h.model().rows()[0].scan || h.model().rows()[1].scan);
}

TEST(AppListModelSelection, PickingARowWhoseFocusIsSettlingPreparesItOnce)
{
    ModelHarness h;
    const auto a = ModelHarness::app(u"A"_s);
    h.loadApps({a});
    // Focusing leaves a preparation pending, and the pick right after it asks for the same row.
    // Only one scan may come of the two.
    h.model().focus(a.id());
    h.model().toggle(a.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().rows()[0].scan.has_value(); }));
    QTest::qWait(400);
    EXPECT_EQ(h.scanCount, 1);
}
