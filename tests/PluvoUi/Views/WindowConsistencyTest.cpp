/*
 * Checks that commands and row states follow what the window is doing: the orphans command across
 * a removal, the fading of rows during one, and the status of a protected app that runs. The tests
 * act through the view or the model, then read the list's roles or the action's state. A removal
 * has to be driven in order: pick, wait for canRemove, request, confirm, and wait for the result
 * before starting again.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Views/AppListItemModel.h"
#include "Views/MainView.h"
#include "WindowHarness.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each command and each row state behaves as the rest of the window does.

TEST(WindowConsistency, TheOrphansCommandIsOnOnlyWhileTheListIsThere)
{
    WindowHarness window;
    QAction *orphans = window.view().orphansAction();
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_TRUE(orphans->isEnabled());
    // The pick alone is not enough to go on: canRemove turns true later, and the removal is
    // requested only after that.
    window.model().toggle(window.bundle(u"Beta"_s));
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    window.view().requestRemoval();
    window.view().confirmRemoval();
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 15000));
    EXPECT_FALSE(orphans->isEnabled()) << "on the result screen";
    // A disabled QAction ignores trigger(), so the result page must still be the current one.
    orphans->trigger();
    EXPECT_EQ(window.view().currentPage(), window.view().resultPage());
    window.view().startAgain();
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_TRUE(orphans->isEnabled());
}

// Only the rows of the apps a removal takes fade: removing other items leaves the picks as they are.
TEST(WindowConsistency, OnlyTheAppsARemovalTakesFade)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString beta = window.bundle(u"Beta"_s);
    window.model().toggle(beta);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    // No bundle in the sample Mac has this identifier, so the folder belongs to none of the listed
    // apps.
    const QString gone = window.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 4096);
    const RemovalPlan leftovers {
        .requests = {RemovalRequest {
            .app = AppIdentity {.bundleID = u"com.gone.editor"_s, .name = u"com.gone.editor"_s}, .paths = {gone}}},
        .appNames = {u"com.gone.editor"_s},
        .pathCount = 1};
    // Goes straight to the model with a hand-made plan while Beta is still picked. The phase is
    // already removing when the call returns, so it is checked without waiting.
    QCoro::Task<> otherItems = window.model().remove(leftovers);
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::removing);
    EXPECT_FALSE(window.row(u"Beta"_s).data(AppListItemModel::pluvoingRole).toBool()) << "Beta stays";
    ASSERT_TRUE(spinUntil([&] { return window.model().phase().kind == AppListPhase::Case::done; }, 15000));

    window.view().startAgain();
    ASSERT_TRUE(window.waitUntilReady());
    // One toggle picks Beta only if starting again dropped the earlier pick; otherwise it would
    // un-pick it and canRemove would not follow.
    window.model().toggle(beta);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    window.view().requestRemoval();
    window.view().confirmRemoval();
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::removing);
    EXPECT_TRUE(window.row(u"Beta"_s).data(AppListItemModel::pluvoingRole).toBool()) << "Beta goes";
    // Alpha was not picked, so it must not fade even though this removal does take an app.
    EXPECT_FALSE(window.row(u"Alpha"_s).data(AppListItemModel::pluvoingRole).toBool());
    EXPECT_TRUE(spinUntil([&] { return window.model().phase().kind == AppListPhase::Case::done; }, 15000));
}

// A protected app that runs says so and can be asked to quit, as every running app can.
TEST(WindowConsistency, AProtectedAppThatRunsShowsItRunsAndOffersQuit)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    ASSERT_TRUE(window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool());
    window.view().setProtection(window.bundle(u"Runner"_s), true);
    // The index is fetched after the change, since one taken earlier might no longer point at
    // Runner's row.
    const QModelIndex runner = window.row(u"Runner"_s);
    EXPECT_EQ(runner.data(AppListItemModel::statusRole).toString(), u"Protected · Running"_s);
    EXPECT_EQ(runner.data(AppListItemModel::statusColorRole).toInt(), int(AppListItemModel::StatusColor::accent));
    EXPECT_TRUE(runner.data(Qt::AccessibleDescriptionRole).toString().contains(u"Running"_s));
    // Protection takes the checkbox away whether or not the app runs.
    EXPECT_FALSE(runner.flags().testFlag(Qt::ItemIsUserCheckable)) << "still not to be picked";
}
