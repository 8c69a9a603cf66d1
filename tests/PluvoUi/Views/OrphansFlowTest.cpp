/*
 * Follows files left behind by an app that is gone: they are found, one is ticked and moved to the
 * Trash, and it is then put back. The fixture is written before the window is waited for, and a
 * snapshot of the tree taken at that point is what the final state must equal. The search, the
 * removal and the put back finish later than the call that starts them, so the test spins the
 * event loop between steps.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "TreeSnapshot.h"
#include "Views/OrphansView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResultView.h"
#include "WindowHarness.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(OrphansFlow, TickedLeftoversOfARemovedAppGoThroughTheRemovalAndComeBack)
{
    WindowHarness window;
    const QString cache = window.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 2);
    const QString preferences = window.mac().userFile(u"Preferences"_s, u"com.gone.editor.plist"_s, 100);
    // An app lying in the home's .Trash owns its items, and two labels name no app, behind a team
    // or before an extension.
    window.mac().app(u"~/.Trash/Binned.app"_s).id(u"com.binnedco.app"_s).name(u"Binned"_s).write();
    window.mac().userFolder(u"Caches"_s, u"com.binnedco.app"_s, 4096);
    window.mac().userFolder(u"Group Containers"_s, u"QWERT12345.com.lostco"_s, 4096);
    window.mac().userFile(u"Preferences"_s, u"org.lostmaker.plist"_s, 100);
    ASSERT_TRUE(window.waitUntilReady());
    const auto before = TreeSnapshot::take(window.mac().root());

    window.view().showOrphans();
    OrphansView &orphans = *window.view().orphansView();
    EXPECT_EQ(window.view().currentPage(), &orphans);
    ASSERT_TRUE(spinUntil([&] { return !orphans.isSearching(); }, 15000));
    // Four identifiers are laid out and one may remain: the binned app's, the team-prefixed one
    // and org.lostmaker drop out. Asserted, because first() below needs a non-empty list.
    ASSERT_EQ(orphans.groups().size(), 1);
    EXPECT_EQ(orphans.groups().first().identifier, u"com.gone.editor"_s);
    QStringList shown;
    for (PathLine *line : orphans.pathLines()) {
        shown.append(line->path());
        EXPECT_FALSE(line->checkBox()->isChecked()) << "nothing is ticked for the user";
    }
    EXPECT_EQ(shown, (QStringList {cache, preferences}));
    EXPECT_FALSE(orphans.removeButton()->isEnabled());

    // Back to the list and in again: the list is where it was.
    QTest::mouseClick(orphans.backButton(), Qt::LeftButton);
    EXPECT_EQ(window.view().currentPage(), window.view().panesPage());
    window.view().showOrphans();
    ASSERT_TRUE(spinUntil([&] { return !orphans.isSearching(); }, 15000));

    // The first line is the cache, as the order checked above shows. The preferences file stays
    // unticked and so has to turn up in leftBehind.
    orphans.pathLines().first()->checkBox()->click();
    QTest::mouseClick(orphans.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(window.view().pendingPlan());
    EXPECT_EQ(window.view().pendingPlan()->requests.first().paths, QStringList {cache});
    window.view().confirmRemoval();
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 15000));
    // trashed() is keyed by the path an item had before it moved.
    EXPECT_EQ(window.trash().trashed().keys(), QStringList {cache});
    EXPECT_TRUE(QFileInfo::exists(preferences));
    // What stayed is told under the removed app's identifier.
    const QMap<QString, QList<LeftBehindItem>> left {
        {u"com.gone.editor"_s, {{.path = preferences, .reason = LeftBehindItem::Reason::unticked, .sharedWith = {}}}}};
    EXPECT_EQ(window.model().phase().report.leftBehind, left);

    ASSERT_TRUE(window.view().resultView() && window.view().resultView()->leftBehind());
    ASSERT_TRUE(window.view().resultView()->putBackButton());
    window.view().resultView()->putBackButton()->click();
    // Polled, since the click returns before the files are back.
    EXPECT_TRUE(spinUntil([&] { return TreeSnapshot::take(window.mac().root()) == before; }, 15000));
}
