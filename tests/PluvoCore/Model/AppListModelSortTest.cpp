/*
 * Checks the order in which the list model shows its rows under each sort, and that filters, picks
 * and focus work on that order. The fixture fills the harness's fake sizes and last-use dates,
 * then loads four apps. Sizes reach the model only when a row is prepared, so the size tests
 * prepare rows one by one, while the last-use test needs no preparation. A final test checks the
 * words that stand for the sorts.
 */
#include "Model/ListOrder.h"
#include "ModelHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// These are built before main runs, which works because ModelHarness::app reads no global of
// another source file. ModelHarness::daysAgo does read one, so it is called from SetUp instead.
const AppIdentity alpha = ModelHarness::app(u"Alpha"_s);
const AppIdentity bravo = ModelHarness::app(u"bravo"_s);
const AppIdentity charlie = ModelHarness::app(u"Charlie"_s);
const AppIdentity delta = ModelHarness::app(u"Delta"_s);

QStringList names(const QList<AppRow> &rows)
{
    QStringList shown;
    for (const AppRow &row : rows)
        shown.append(row.app.name);
    return shown;
}

class AppListModelSort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalog's order, which sorting by name keeps; Delta comes first to show that ties
        // fall back to the names, not to this order.
        h.sizes = {{alpha.url, 10}, {bravo.url, 30}, {charlie.url, 30}, {delta.url, 30}};
        // Sizes are keyed by url but dates by id(). Charlie has no entry, which makes it the app
        // with no known last use.
        h.lastUsed = {{alpha.id(), ModelHarness::daysAgo(10)}, {bravo.id(), ModelHarness::daysAgo(400)},
            {delta.id(), ModelHarness::daysAgo(400)}};
        h.loadApps({delta, alpha, bravo, charlie});
    }

    QStringList shown() { return names(h.model().visibleRows()); }

    ModelHarness h;
};

} // namespace

TEST_F(AppListModelSort, ByNameKeepsTheCatalogsOrder)
{
    EXPECT_EQ(h.model().sort(), ListSort::name);
    EXPECT_EQ(shown(), (QStringList {u"Delta"_s, u"Alpha"_s, u"bravo"_s, u"Charlie"_s}));
}

TEST_F(AppListModelSort, BySizePutsTheLargestFirstAndRowsNotMeasuredYetLast)
{
    h.prepare(alpha.id());
    h.prepare(delta.id());
    h.model().setSort(ListSort::size);
    EXPECT_EQ(shown(), (QStringList {u"Delta"_s, u"Alpha"_s, u"bravo"_s, u"Charlie"_s}))
        << "measured rows first; the others by name";

    // A size arriving late moves its row among the measured ones, a tie ordered by name.
    h.sizeGate = std::make_shared<Gate>();
    auto late = h.model().prepare(charlie.id());
    // Waiting for one waiter proves that Charlie's measurement has begun but not answered, so the
    // next check sees the list with that size still pending.
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 1; }));
    EXPECT_EQ(shown(), (QStringList {u"Delta"_s, u"Alpha"_s, u"bravo"_s, u"Charlie"_s}));
    h.sizeGate->open();
    await(std::move(late));
    EXPECT_EQ(shown(), (QStringList {u"Charlie"_s, u"Delta"_s, u"Alpha"_s, u"bravo"_s}));
    h.prepare(bravo.id());
    EXPECT_EQ(shown(), (QStringList {u"bravo"_s, u"Charlie"_s, u"Delta"_s, u"Alpha"_s}))
        << "equal sizes by name, whatever the letter case";
}

TEST_F(AppListModelSort, ByLastUsePutsTheNeverUsedFirstThenTheOldest)
{
    h.model().setSort(ListSort::lastUsed);
    // Charlie has no date; bravo and Delta tie at 400 days and fall back to their names, although
    // the catalog has Delta first; Alpha, at 10 days, comes last.
    EXPECT_EQ(shown(), (QStringList {u"Charlie"_s, u"bravo"_s, u"Delta"_s, u"Alpha"_s}));
}

TEST_F(AppListModelSort, SearchUnusedAndSelectAllWorkOnTheSortedList)
{
    for (const AppIdentity &app : {alpha, bravo, charlie, delta})
        h.prepare(app.id());
    h.model().setSort(ListSort::size);
    h.model().setQuery(u"a"_s);
    // All four names contain an "a", so the query removes no row and the size order must come
    // through unchanged.
    EXPECT_EQ(shown(), (QStringList {u"bravo"_s, u"Charlie"_s, u"Delta"_s, u"Alpha"_s}));
    h.model().setQuery({});

    h.model().setFilter(ListFilter::unused);
    // Charlie is missing here: an app without a last-use date sorts first by last use but does not
    // count as unused.
    EXPECT_EQ(shown(), (QStringList {u"bravo"_s, u"Delta"_s}));
    h.model().selectAllUnused();
    EXPECT_EQ(h.model().pickOrder(), (QStringList {bravo.id(), delta.id()}));
    EXPECT_EQ(h.model().focused(), bravo.id()) << "the first row the list shows";
}

TEST_F(AppListModelSort, PicksAndFocusSurviveAChangeOfOrder)
{
    h.model().toggle(charlie.id());
    h.model().focus(alpha.id());
    const QSet<QString> picked = h.model().selected();
    for (ListSort sort : {ListSort::lastUsed, ListSort::size, ListSort::name}) {
        h.model().setSort(sort);
        EXPECT_EQ(h.model().selected(), picked);
        EXPECT_EQ(h.model().focused(), alpha.id());
    }
}

TEST(ListOrder, NamesEverySortAndRefusesOtherWords)
{
    for (ListSort sort : {ListSort::name, ListSort::size, ListSort::lastUsed})
        EXPECT_EQ(ListOrder::fromName(ListOrder::name(sort)), sort);
    EXPECT_EQ(ListOrder::name(ListSort::lastUsed), u"last-used"_s);
    // The match is exact: capitals, a trailing space and the enumerator's own spelling are
    // refused.
    for (const QString &word : {u""_s, u"Size"_s, u"lastUsed"_s, u"size "_s})
        EXPECT_EQ(ListOrder::fromName(word), std::nullopt) << word.toStdString();
}
