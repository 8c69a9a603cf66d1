/*
 * Opens the window's sheets one after another and checks that the dimmer covers the window while
 * each is up and is gone once it closes, then compares the bar of the orphans view with the main
 * window's. One window serves the whole first test, so each sheet must close before the next
 * opens. The Trash step comes last because it moves away Alpha's bundle, which the reset step
 * still needs in place.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Views/BarFrame.h"
#include "Views/BottomBar.h"
#include "Views/OrphansView.h"
#include "Views/ResetController.h"
#include "Views/ScrollBarLook.h"
#include "Views/ScrollPane.h"
#include "Views/SheetDimmer.h"
#include "Views/SheetHost.h"
#include "Views/TrashedAppsSheet.h"
#include "WindowHarness.h"

#include <QDir>
#include <QScrollBar>
#include <QStyle>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A veil that does not exist and one that is hidden both count as not dimmed, so the view is free
// to delete it or keep it.
bool dimmed(const WindowHarness &window)
{
    const auto *veil = window.view().findChild<SheetDimmer *>();
    return veil && veil->isVisible();
}

} // namespace

// Whichever feature opens a sheet, the window behind it is set aside the same way, and a list in
// a sheet scrolls with the panes' own bar.
TEST(SheetsAlike, EverySheetDimsTheWindowAndAListInOneScrollsWithThePanesBar)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_FALSE(dimmed(window));

    window.view().showAccess();
    EXPECT_TRUE(dimmed(window)) << "Full Disk Access";
    window.view().dismissAccess();
    EXPECT_FALSE(dimmed(window));

    window.model().toggle(window.bundle(u"Beta"_s));
    // The tick alone may not be enough yet, so the test waits until the model says it can remove
    // before it asks.
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    window.view().requestRemoval();
    EXPECT_TRUE(dimmed(window)) << "confirmation";
    window.view().confirmSheet()->reject();
    EXPECT_FALSE(dimmed(window));

    ResetController &reset = *window.view().resetController();
    reset.request(window.bundle(u"Alpha"_s));
    ASSERT_TRUE(spinUntil([&] { return reset.sheet() != nullptr; }));
    EXPECT_TRUE(dimmed(window)) << "reset";
    reset.host()->reject();
    EXPECT_FALSE(dimmed(window));

    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s));
    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    EXPECT_TRUE(dimmed(window)) << "Trash arrivals";
    const auto *list = window.view().trashedSheet()->findChild<ScrollPane *>();
    ASSERT_TRUE(list);
    const QScrollBar *bar = list->verticalScrollBar();
    // The bar's own style is asked, with the bar as the widget, to show that the look was applied
    // to this very list.
    EXPECT_EQ(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar), ScrollBarLook::extent);
    window.view().trashedSheet()->keepButton()->click();
    EXPECT_FALSE(dimmed(window));
}

// The leftovers of removed apps end in the same bar as the panes, full width along the bottom.
TEST(SheetsAlike, TheOrphansViewEndsInTheMainWindowsBar)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    // Measured before the orphans view opens, while the main window's bar is the one on show.
    const int barHeight = window.view().bottomBar()->height();
    window.view().showOrphans();
    OrphansView &orphans = *window.view().orphansView();
    ASSERT_TRUE(spinUntil([&] { return !orphans.isSearching(); }, 15000));
    const auto *bar = qobject_cast<BarFrame *>(orphans.removeButton()->parentWidget());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->height(), barHeight);
    // geometry() is in the parent's coordinates and rect() in the view's own, so the two bottoms
    // can be compared directly for a bar that sits in the view itself.
    EXPECT_EQ(bar->geometry().bottom(), orphans.rect().bottom());
    EXPECT_EQ(bar->width(), orphans.width());
    EXPECT_EQ(orphans.backButton()->parentWidget(), bar);
}
