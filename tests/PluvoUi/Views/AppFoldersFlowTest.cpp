#include "CoroTest.h"
#include "Platform/AppFoldersWatcher.h"
#include "WindowHarness.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// An app copied into an Applications folder, or moved back out of the Trash, joins the list
// while it is shown; one taken away leaves it; the user's picks, focus and ticks stay.
TEST(AppFoldersFlow, TheListFollowsTheApplicationsFoldersAndKeepsThePicks)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString alpha = window.bundle(u"Alpha"_s);
    window.model().toggle(alpha);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    window.model().setChecked(window.alphaCache(), alpha, false);
    // The new list is ready only with the pick back in place: no view draws it without.
    bool readyWithoutThePick = false;
    const QMetaObject::Connection watching = QObject::connect(&window.model(), &AppListModel::changed, [&] {
        readyWithoutThePick
            |= window.model().phase().kind == AppListPhase::Case::ready && window.model().pickOrder().isEmpty();
    });

    window.mac().app(u"/Applications/Newcomer.app"_s).id(u"com.example.newcomer"_s).name(u"Newcomer"_s).write();
    ASSERT_TRUE(spinUntil([&] { return window.shownApps().contains(u"Newcomer"_s); }, 15000));
    QObject::disconnect(watching);
    EXPECT_FALSE(readyWithoutThePick);
    EXPECT_EQ(window.model().pickOrder(), QStringList {alpha});
    EXPECT_EQ(window.model().focused(), alpha);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }, 15000)) << "the pick is prepared again";
    const std::optional<RemovalPlan> plan = window.model().makeRemovalPlan();
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->requests.first().paths.contains(window.alphaCache())) << "the untick stays";

    // Taken away by hand: the row goes, and its pick with it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir().rename(alpha, elsewhere.path() + u"/Alpha.app"_s));
    ASSERT_TRUE(spinUntil([&] { return !window.shownApps().contains(u"Alpha"_s); }, 15000));
    EXPECT_TRUE(window.model().selected().isEmpty());
    ASSERT_TRUE(QDir().rename(elsewhere.path() + u"/Alpha.app"_s, alpha));
    EXPECT_TRUE(spinUntil([&] { return window.shownApps().contains(u"Alpha"_s); }, 15000)) << "and comes back";
}

// Only bundles count: other files coming and going in the folders read nothing again, and a folder
// that appears later is watched from then on.
TEST(AppFoldersFlow, TheWatcherTellsOfBundlesOnly)
{
    QTemporaryDir root;
    const QString apps = root.path() + u"/Applications"_s;
    const QString later = root.path() + u"/Users/u/Applications"_s;
    ASSERT_TRUE(QDir().mkpath(apps));
    AppFoldersWatcher watcher({apps, later});
    QSignalSpy changed(&watcher, &AppFoldersWatcher::changed);
    QFile note(apps + u"/.localized"_s);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    ASSERT_TRUE(QDir().mkpath(apps + u"/Tool.app/Contents"_s));
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(changed.size(), 1) << "one burst";
    ASSERT_TRUE(QDir().mkpath(later + u"/Mine.app"_s));
    EXPECT_TRUE(changed.wait(10000)) << "a folder made later";
}
