/*
 * Checks the explanation given after a removal for items that stayed on disk. It is made in two
 * steps: LeftBehind::outOf notes at planning time what a row leaves out and why, and
 * LeftBehind::of later combines those notes with the removal's report. The tests build rows, plans
 * and reports by hand, so no model or file is involved. Results are looked up by the app's bundle
 * path, or by its identifier when there is no bundle.
 */
#include "Removal/LeftBehind.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Reason = LeftBehindItem::Reason;

const AppIdentity app {.url = u"/Applications/Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s};
// Here the path already includes Library.
const QString home = u"/Users/me/Library"_s;

// The plan the list makes of `row` taking `paths`.
RemovalPlan planOf(const AppRow &row, const QStringList &paths, const QStringList &excluded = {})
{
    RemovalPlan plan;
    plan.add(row, paths);
    // The reasons are stored with the plan because they depend on the row's ticks and on the
    // exclusions, neither of which the report contains.
    plan.leftOut.insert(LeftBehind::keyOf(row.app), LeftBehind::outOf(row, paths, excluded));
    return plan;
}

// One found item and its fate. With both flags false, a selectable item is planned and fails,
// while one that cannot be selected stays out of plan and report. No expected value means that the
// app has no entry at all.
struct Case {
    const char *name;
    Leftover item;
    bool unticked;
    bool trashed;
    std::optional<LeftBehindItem> expected;
};

} // namespace

TEST(LeftBehind, SaysWhyEachFoundItemStayed)
{
    const QString cache = home + u"/Caches/com.example.app"_s;
    const QString system = u"/Library/Application Support/Example"_s;
    const QString group = home + u"/Group Containers/TEAM.shared"_s;
    const QString agent = home + u"/LaunchAgents/com.example.app.agent.plist"_s;
    // The last case is the exception: the launch agent's file did move, yet it still gets a line,
    // with the reason stillListed. A failed item gets none here; its failure is in the report.
    const QList<Case> cases {
        {"system area", {system, LeftoverKind::systemArea(), {}}, false, false,
            LeftBehindItem {system, Reason::needsAdministrator, {}}},
        {"shared", {group, LeftoverKind::shared(u"Other"_s), {}}, false, false,
            LeftBehindItem {group, Reason::shared, u"Other"_s}},
        {"unticked", {cache, LeftoverKind::exact(), {}}, true, false, LeftBehindItem {cache, Reason::unticked, {}}},
        {"moved", {cache, LeftoverKind::exact(), {}}, false, true, std::nullopt},
        {"ticked, failed", {cache, LeftoverKind::exact(), {}}, false, false, std::nullopt},
        {"moved job", {agent, LeftoverKind::exact(), {}}, false, true, LeftBehindItem {agent, Reason::stillListed, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppRow row {.app = app, .scan = LeftoverScan {.items = {c.item}}};
        if (c.unticked)
            row.unchecked.insert(c.item.url);
        RemovalReport report;
        // The bundle moves in every case, because an app of which nothing moved gets no lines
        // whatever its items are.
        report.trashed = {app.url};
        if (c.trashed)
            report.trashed.append(c.item.url);
        else if (!c.unticked && c.item.isSelectable())
            report.failed.insert(c.item.url, u"busy"_s);
        // Uses the same condition as the failures above, so an item that was planned ends up
        // either trashed or failed.
        QStringList paths {app.url};
        if (!c.unticked && c.item.isSelectable())
            paths.append(c.item.url);

        const auto left = LeftBehind::of(planOf(row, paths), report);

        if (c.expected)
            EXPECT_EQ(left.value(app.url), QList<LeftBehindItem> {*c.expected});
        else
            EXPECT_FALSE(left.contains(app.url));
    }
}

TEST(LeftBehind, NamesRelatedItemsNotChosenAndWhatASafetyRuleOrAnExclusionKept)
{
    const QString related = home + u"/Caches/com.example.app-launcher"_s;
    const QString chosen = home + u"/Caches/com.example.app-helper"_s;
    const QString refused = home + u"/Caches"_s;
    AppRow row {.app = app,
        .scan = LeftoverScan {.items = {}, .skippedForPermission = false, .related = {{related, {}}, {chosen, {}}}}};
    // Related items are out unless listed in ticked, whereas found items are in unless listed in
    // unchecked.
    row.ticked.insert(chosen);
    RemovalReport report;
    report.trashed = {app.url, chosen};
    // This path and the excluded one below are part of the plan but were skipped during the
    // removal, so their reasons can come only from the report.
    report.skipped.insert(refused, SkipReason::rejected(SafetyRejection::isLocationItself));
    const QString excluded = home + u"/Logs/Example"_s;
    report.skipped.insert(excluded, SkipReason::excluded());
    // Kept out of the plan from the start by an exclusion.
    const QString neverOffered = home + u"/Caches/com.example.app-old"_s;
    row.scan->related.append({neverOffered, {}});

    const auto left = LeftBehind::of(planOf(row, {app.url, chosen, refused, excluded}, {neverOffered}), report);

    // The plan's notes come first, in scan order, then what the report skipped. An exclusion gives
    // the same reason whether it applied at planning or during the removal. The chosen item has
    // moved and is absent.
    EXPECT_EQ(left.value(app.url),
        (QList<LeftBehindItem> {{related, Reason::relatedNotChosen, {}}, {neverOffered, Reason::excluded, {}},
            {refused, Reason::keptBySafetyRule, {}}, {excluded, Reason::excluded, {}}}));
}

TEST(LeftBehind, AnAppOfWhichNothingMovedHasNoLines)
{
    AppRow row {.app = app, .scan = LeftoverScan {.items = {{u"/Library/Example"_s, LeftoverKind::systemArea(), {}}}}};
    RemovalReport report;
    // The running app was skipped, so nothing moved. Its system item would otherwise be listed as
    // needing an administrator.
    report.skipped.insert(app.url, SkipReason::appRunning());

    EXPECT_TRUE(LeftBehind::of(planOf(row, {app.url}), report).isEmpty());
}

// Leftovers of a removed app go without a bundle, one request per identifier: each tells its own.
TEST(LeftBehind, LeftoversWithoutABundleAreToldByTheirIdentifier)
{
    const QString first = home + u"/Caches/com.gone.first"_s;
    const QString kept = home + u"/Logs/com.gone.first"_s;
    const QString second = home + u"/Caches/com.gone.second"_s;
    const QString secondKept = home + u"/Preferences/com.gone.second.plist"_s;
    RemovalPlan plan;
    for (const auto &[id, moved, stays] :
        {std::tuple {u"com.gone.first"_s, first, kept}, std::tuple {u"com.gone.second"_s, second, secondKept}}) {
        // Without a url the two apps differ only by identifier, so keyOf has to use that to keep
        // their notes apart.
        const AppIdentity gone {.bundleID = id, .name = id};
        plan.requests.append({.app = gone, .paths = {moved}});
        plan.leftOut.insert(LeftBehind::keyOf(gone), {{.path = stays, .reason = Reason::unticked, .sharedWith = {}}});
    }
    RemovalReport report;
    report.trashed = {first, second};

    const auto left = LeftBehind::of(plan, report);

    EXPECT_EQ(left.value(u"com.gone.first"_s), (QList<LeftBehindItem> {{kept, Reason::unticked, {}}}));
    EXPECT_EQ(left.value(u"com.gone.second"_s), (QList<LeftBehindItem> {{secondKept, Reason::unticked, {}}}));
}

// An item one app left out that another app of the same removal moved is not left behind.
TEST(LeftBehind, WhatAnotherRequestMovedIsNotLeftBehind)
{
    const QString shared = home + u"/Group Containers/TEAM.shared"_s;
    const AppRow row {.app = app, .scan = LeftoverScan {.items = {{shared, LeftoverKind::shared(u"Other"_s), {}}}}};
    RemovalPlan plan = planOf(row, {app.url});
    const AppIdentity other {
        .url = u"/Applications/Other.app"_s, .bundleID = u"com.example.other"_s, .name = u"Other"_s};
    // The first app's note marks this path as shared, while the second request takes it along. The
    // report lists it as trashed without naming a request, and that is enough to drop the note.
    plan.requests.append({.app = other, .paths = {other.url, shared}});
    RemovalReport report;
    report.trashed = {app.url, other.url, shared};

    EXPECT_TRUE(LeftBehind::of(plan, report).isEmpty());
}
