/*
 * Checks that excluded paths stay out of a removal plan and its byte counts, and that a finished
 * removal reports them as left behind. The fixture loads, scans and picks one app with three
 * leftovers, so a test only has to set the exclusions and read the plan, the sums or the report.
 * Exclusion works on top of the ticks and leaves them as they were.
 */
#include "ModelHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const AppIdentity example = ModelHarness::app(u"Example"_s, u"com.example.app"_s);

QString lib(const QString &rest)
{
    return u"/Users/me/Library/"_s + rest;
}

const QString cache = lib(u"Caches/com.example.app"_s);
const QString support = lib(u"Application Support/Example"_s);
// Begins with the same characters as cache but does not lie inside it, so excluding cache must
// still leave this path planned.
const QString related = lib(u"Caches/com.example.app-launcher"_s);

class AppListModelExclusion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h.scans = {{example.url,
            {.items = {{cache, LeftoverKind::exact(), {}}, {support, LeftoverKind::nameMatch(), {}}},
                .skippedForPermission = false,
                .related = {{related, {}}}}}};
        h.sizes = {{example.url, 100}, {cache, 10}, {support, 20}, {related, 40}};
        h.loadApps({example});
        h.prepare(example.id());
        h.model().toggle(example.id());
        // A related item starts unticked and has to be ticked to count. With it the full sum is
        // 100 + 10 + 20 + 40 = 170.
        h.model().setChecked(related, example.id(), true);
    }

    QStringList planned()
    {
        const std::optional<RemovalPlan> plan = h.model().makeRemovalPlan();
        // No plan reads as an empty list, which is what the case with the app itself excluded
        // expects.
        return plan ? plan->requests.first().paths : QStringList();
    }

    ModelHarness h;
};

} // namespace

TEST_F(AppListModelExclusion, AnExcludedItemAndAllInsideItAreNeverPlannedNorCounted)
{
    struct Case {
        const char *what;
        QStringList excluded;
        QStringList planned;
        qint64 bytes;
    };
    const QList<Case> cases {
        {"nothing excluded", {}, {example.url, cache, support, related}, 170},
        {"one item", {cache}, {example.url, support, related}, 160},
        {"a related item", {related}, {example.url, cache, support}, 130},
        {"the folder that holds them", {lib(u"Caches"_s)}, {example.url, support}, 120},
        {"a path that only begins like one", {cache + u"-old"_s, lib(u"Cache"_s)},
            {example.url, cache, support, related}, 170},
        {"the app itself, which keeps what it left behind", {example.url}, {}, 0},
    };
    for (const Case &c : cases) {
        // The new list replaces the earlier one: the third case plans cache again although the
        // second excluded it.
        h.model().setExcluded(c.excluded);
        EXPECT_EQ(planned(), c.planned) << c.what;
        EXPECT_EQ(h.model().selectedSummary().bytes, c.bytes) << c.what;
        EXPECT_EQ(h.model().plannedBytes(h.model().rows().first()), c.bytes) << c.what;
        EXPECT_EQ(h.model().rows().first().checkedPaths().size(), 4) << c.what << ": the ticks themselves stay";
    }
}

TEST_F(AppListModelExclusion, WhatARemovalLeavesBecauseItIsExcludedIsToldSo)
{
    h.model().setExcluded({cache, related});
    const std::optional<RemovalPlan> plan = h.model().makeRemovalPlan();
    ASSERT_TRUE(plan);
    await(h.model().remove(*plan));

    ASSERT_EQ(h.removals.size(), 1);
    // Only the two paths still planned reach the remover; the excluded ones appear in the report
    // alone.
    EXPECT_EQ(h.removals.first().first().paths, (QStringList {example.url, support}));
    const QList<LeftBehindItem> left = h.model().phase().report.leftBehind.value(example.url);
    EXPECT_EQ(left,
        (QList<LeftBehindItem> {{.path = cache, .reason = LeftBehindItem::Reason::excluded, .sharedWith = {}},
            {.path = related, .reason = LeftBehindItem::Reason::excluded, .sharedWith = {}}}));
}
