/*
 * Checks which processes a row's quit action reaches, with up to three running from bundles of the
 * same identifier: the user's own in this tree, one in another tree and one of another user. The
 * two that must survive are started first, then the action is run through accessibility, and the
 * test waits for the notice and for the row to stop showing as running.
 */
#include "CoroTest.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowAccessible.h"
#include "Views/AppRowsView.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// The user the foreign process is started as, which takes root.
constexpr uid_t nobody = 65534;
} // namespace Config

} // namespace

// Quit asks the processes of this tree's bundle that the user runs, and says so; a process of the
// same identifier from another tree, or another user's, is left running.
TEST(QuitFlow, TheRowsActionQuitsOnlyTheUsersOwnProcessOfThisTreeAndSaysSo)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString runner = window.bundle(u"Runner"_s) + u"/Contents/MacOS/Runner"_s;
    QFile sleeper(runner);
    ASSERT_TRUE(sleeper.open(QIODevice::ReadOnly));
    // A second tree beside the window's, with the same identifier, the same place inside the tree
    // and the same executable bytes. Only the root of the path tells the two bundles apart.
    const SampleMac elsewhere(window.mac().root() + u"/../elsewhere"_s);
    const QString twin = elsewhere.app(u"/Applications/Runner.app"_s)
                             .id(u"com.example.runner"_s)
                             .executable(sleeper.readAll())
                             .write();
    const RunningBundle otherTree(twin + u"/Contents/MacOS/Runner"_s);
    ASSERT_TRUE(otherTree.isAlive());
    std::unique_ptr<RunningBundle> otherUser;
    // Without root this process is left out, and the check on it at the end is skipped with it.
    if (::geteuid() == 0) {
        // The other user goes through the test's folders to the executable.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(window.mac().root() + u"/.."_s, open));
        otherUser = std::make_unique<RunningBundle>(runner, Config::nobody);
        ASSERT_TRUE(otherUser->isAlive());
    }
    // Without this the later wait for the row to stop running could pass though nothing had been
    // quit.
    ASSERT_TRUE(window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool());

    QAccessibleInterface *row = window.accessibleRow(u"Runner"_s);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->actionInterface()->actionNames().contains(AppRowAccessible::quitAction()));
    row->actionInterface()->doAction(AppRowAccessible::quitAction());

    ASSERT_TRUE(spinUntil([&] { return window.view().notice().has_value(); }, 15000));
    EXPECT_EQ(window.view().notice(), u"Asked Runner to quit"_s);
    ASSERT_TRUE(spinUntil([&] { return !window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool(); }, 15000))
        << "the user's own process of this tree ended";
    EXPECT_TRUE(otherTree.isAlive()) << "another tree's bundle with the same identifier";
    if (otherUser) {
        EXPECT_TRUE(otherUser->isAlive()) << "another user's process";
    }
}
