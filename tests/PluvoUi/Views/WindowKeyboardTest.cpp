/*
 * Works the window by key presses, with a few mouse clicks for contrast, and checks where the
 * focus goes, what it shows and what the model makes of it. The tests run on WindowHarness, and
 * those that need file sizes or a removal first wait until every row is scanned. Focus is followed
 * through QApplication::focusWidget: tabTo walks to a widget, and focusReaches waits for the
 * window to place the focus itself. The removal tests keep one order: pick, wait for canRemove,
 * press the remove button, then answer the sheet.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxFocusRing.h"
#include "Design/UxLabel.h"
#include "Printers.h"
#include "Views/AppListItemModel.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/BottomBar.h"
#include "Views/ConfirmSheet.h"
#include "Views/DetailView.h"
#include "Views/FilterBar.h"
#include "Views/FocusRing.h"
#include "Views/OrphansView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResultView.h"
#include "Views/SegmentButton.h"
#include "Views/SheetHost.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

// Everything here is done from the keyboard alone, on the real window.
namespace {

// Reads the view's current index, which is the keyboard's place and separate from the picked apps.
// Without a current row the text is empty.
QString currentApp(const WindowHarness &window)
{
    return window.rows().currentIndex().data(Qt::DisplayRole).toString();
}

/// Presses Tab until `target` has focus; false when it is not reached within `limit` presses.
bool tabTo(QWidget *target, int limit = 40)
{
    // The focus is tested before each press, so a target that already has it costs none; the
    // return below covers the last press. Some widget must have the focus at the start, as the key
    // goes to it.
    for (int i = 0; i < limit; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

/// Whether `target` takes the focus: a new screen places it once its widgets are on screen, on a
/// later turn of the event loop than the one that shows the screen.
bool focusReaches(const QWidget *target)
{
    return spinUntil([target] { return QApplication::focusWidget() == target; });
}

} // namespace

TEST(WindowKeyboard, SpaceKeepsTheCurrentRowAndEndStopsAtTheLastApp)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    window.view().activateWindow();
    window.rows().setFocus(Qt::TabFocusReason);
    ASSERT_EQ(currentApp(window), u"Alpha"_s);

    // The first Space picks Alpha and the second un-picks it, which leaves no selection and should
    // leave the current row alone.
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    EXPECT_TRUE(window.model().selected().isEmpty());
    EXPECT_EQ(currentApp(window), u"Alpha"_s) << "un-picking keeps the keyboard's place";
    // Landing on Beta proves the place was really kept: had it been lost, Down would not go on
    // from Alpha.
    QTest::keyClick(&window.rows(), Qt::Key_Down);
    EXPECT_EQ(currentApp(window), u"Beta"_s);

    QTest::keyClick(&window.rows(), Qt::Key_End);
    EXPECT_EQ(currentApp(window), window.shownApps().last());
    QTest::keyClick(&window.rows(), Qt::Key_Down);
    EXPECT_EQ(currentApp(window), window.shownApps().last()) << "the drag hint is not a row to stand on";
    // The model identifies the focused app by its bundle path, and it has to follow the row the
    // keyboard stopped at.
    EXPECT_EQ(window.model().focused(), window.bundle(window.shownApps().last()));
}

TEST(WindowKeyboard, TheMenuKeyQuitsARunningApp)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    window.rows().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window.rows(), Qt::Key_End);
    ASSERT_EQ(currentApp(window), u"Runner"_s);
    ASSERT_TRUE(window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool());

    // Shift+F10 is the usual keyboard way to a context menu. The menu has to open without
    // blocking, or this call would not return and the checks below could not run.
    QTest::keyClick(&window.rows(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    QStringList offered;
    for (const QAction *action : menu->actions())
        offered.append(action->text());
    ASSERT_EQ(offered, (QStringList {u"Quit"_s, u"Protect"_s, u"Reset…"_s}));
    // The first entry is already active, so Return alone chooses Quit.
    EXPECT_EQ(menu->activeAction(), menu->actions().first());
    QTest::keyClick(menu, Qt::Key_Return);
    // The flag clears only after the real process has ended, so it is polled.
    EXPECT_TRUE(spinUntil([&] { return !window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool(); }, 5000));
}

TEST(WindowKeyboard, EscapeClearsTheSearchAndTheFieldOffersAClearButton)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    QLineEdit *field = window.view().searchField();
    const QList<QToolButton *> buttons = field->findChildren<QToolButton *>();
    // The field's buttons are found as child widgets and told apart by their text, so this also
    // proves the button has a name.
    const auto clear = std::find_if(buttons.cbegin(), buttons.cend(),
        [](const QToolButton *button) { return button->text() == u"Clear search"_s; });
    ASSERT_NE(clear, buttons.cend()) << "a named clear button";
    EXPECT_FALSE((*clear)->isVisible()) << "nothing to clear yet";

    field->setFocus(Qt::ShortcutFocusReason);
    QTest::keyClicks(field, u"alp"_s);
    // Read without waiting: the list must be filtered by the time the key presses return.
    EXPECT_EQ(window.shownApps(), QStringList {u"Alpha"_s});
    ASSERT_TRUE((*clear)->isVisible());
    QTest::mouseClick(*clear, Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(window.shownApps().size(), 4);
    EXPECT_FALSE((*clear)->isVisible());

    // Same search again, this time cleared by Escape; the field, the model's query and the list
    // must all agree.
    QTest::keyClicks(field, u"alp"_s);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(window.model().query().isEmpty());
    EXPECT_EQ(window.shownApps().size(), 4);

    // Text set without typing (as assistive technology does) searches too.
    field->setText(u"gam"_s);
    // setText emits textChanged but not textEdited, so a search connected only to the latter would
    // miss it.
    EXPECT_EQ(window.shownApps(), QStringList {u"Gamma"_s});
    // A no-break space is a search: nothing matches, and the filter does not come back.
    field->setText(QString(QChar(0x00a0)));
    // Qt counts U+00A0 as a space, so a query that was trimmed first would be empty and bring all
    // four apps back.
    EXPECT_TRUE(window.shownApps().isEmpty());
    EXPECT_TRUE(window.list().filterBar()->isHidden());
    EXPECT_EQ(window.list().emptyText(), u"No apps match"_s);
}

TEST(WindowKeyboard, TabReachesTheFilesBeforeTheButtonAndReturnPressesIt)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    window.rows().setFocus(Qt::TabFocusReason);
    // Picks Alpha, the current row, whose files then appear in the detail pane.
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    // The new path lines come on screen with the next turns of the loop.
    ASSERT_TRUE(spinUntil([&] {
        const auto boxes = window.detail().findChildren<PathCheckBox *>();
        return std::any_of(boxes.cbegin(), boxes.cend(), [](const PathCheckBox *box) { return box->isVisible(); });
    }));
    UxButton *remove = window.view().bottomBar()->removeButton();

    // The walk starts from the list again, so it crosses the detail pane before it comes to the
    // bottom bar.
    window.rows().setFocus(Qt::TabFocusReason);
    bool passedFiles = false;
    for (int i = 0; i < 40 && QApplication::focusWidget() != remove; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Once set, the flag stays set. The loop ends at the remove button, so a box that came
        // after it in the Tab order would not count.
        passedFiles = passedFiles || qobject_cast<PathCheckBox *>(QApplication::focusWidget());
    }
    ASSERT_EQ(QApplication::focusWidget(), remove);
    EXPECT_TRUE(passedFiles) << "Tab reached Move to Trash before the files it moves";

    QTest::keyClick(remove, Qt::Key_Return);
    // The plan is pending as soon as Return has been handled, before anything has moved; Escape
    // below drops it again.
    ASSERT_TRUE(window.view().pendingPlan());
    // While the sheet asks, its button is the only "Move to Trash" on screen.
    EXPECT_FALSE(remove->isVisible());
    SheetHost *sheet = window.view().confirmSheet();
    // The sheet's title is the sentence its content is named by, so a screen reader gets the
    // question when the sheet opens.
    EXPECT_EQ(sheet->windowTitle(), sheet->content()->accessibleName());
    EXPECT_TRUE(sheet->windowTitle().endsWith(u"will move to the Trash."_s)) << sheet->windowTitle().toStdString();
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(window.view().pendingPlan());
    EXPECT_TRUE(remove->isVisible());
}

TEST(WindowKeyboard, EachScreenPutsTheFocusWhereItsWorkStarts)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    EXPECT_TRUE(focusReaches(window.view().searchField())) << "after loading";
    ASSERT_TRUE(tabTo(&window.rows()));
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    // The keys are sent straight to the button and the sheet, so these steps do not depend on
    // where the focus is.
    QTest::keyClick(window.view().bottomBar()->removeButton(), Qt::Key_Return);
    QTest::keyClick(window.view().confirmSheet(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    ResultView *result = window.view().resultView();
    EXPECT_TRUE(focusReaches(result->outcomeArea())) << "after the removal";
    // The area is named by the headline, so focusing it is enough for the outcome to be read out.
    EXPECT_EQ(result->outcomeArea()->accessibleName(), result->headline()->text());
    EXPECT_TRUE(result->outcomeArea()->findChild<FocusRing *>()->isVisible()) << "the focus shows";

    ASSERT_TRUE(tabTo(result->putBackButton()));
    QTest::keyClick(result->putBackButton(), Qt::Key_Return);
    // Checked right after Return, while putting back is still under way; a wait before this line
    // could miss that state.
    EXPECT_FALSE(result->againButton()->isEnabled()) << "while the items come back";
    ASSERT_TRUE(spinUntil([&] { return result->putBackHeadline() != nullptr; }, 10000));
    EXPECT_TRUE(focusReaches(result->outcomeArea())) << "after putting back";
    // The name must change along with the headline, or the focus would still announce the earlier
    // outcome.
    EXPECT_EQ(result->outcomeArea()->accessibleName(), result->putBackHeadline()->text());
    EXPECT_TRUE(result->headline()->isHidden()) << "nothing is in the Trash any more";

    ASSERT_TRUE(tabTo(result->againButton()));
    QTest::keyClick(result->againButton(), Qt::Key_Return);
    // Starting again loads the list anew, so the panes come back only after a while.
    ASSERT_TRUE(spinUntil([&] { return window.view().currentPage() == window.view().panesPage(); }, 10000));
    EXPECT_TRUE(focusReaches(window.view().searchField())) << "after Remove more apps";
}

TEST(WindowKeyboard, AFileBoxShowsWhatWillHappenWhileTheRemovalRuns)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    // The line is found by its full path, not by the text it shows. If none matches, the box stays
    // null and the assertion below stops the test.
    PathCheckBox *box = nullptr;
    for (const PathLine *line : window.detail().findChildren<PathLine *>()) {
        if (line->path() == window.alphaCache())
            box = line->checkBox();
    }
    ASSERT_TRUE(box && box->isChecked());

    window.view().requestRemoval();
    window.view().confirmRemoval();
    // The phase changes during confirmRemoval, so the click below falls inside the removal.
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::removing);
    // A click would normally toggle the box. It has to end up checked again, because the file is
    // already part of the running removal.
    box->click();
    EXPECT_TRUE(box->isChecked()) << "the model keeps the file in the removal";
}

TEST(WindowKeyboard, SwitchingFiltersShowsTheListFromItsTop)
{
    // Thirty unused extras make both lists long enough to scroll: 34 apps in all, 32 of them
    // unused with Alpha and Beta.
    WindowHarness window(WindowHarness::Options {.extraApps = 30, .extrasUnused = true});
    ASSERT_TRUE(window.waitUntilReady());
    QScrollBar *bar = window.rows().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Near the end but not at it, so the position is neither of the two extremes when the filter
    // changes.
    bar->setValue(bar->maximum() - 7);
    QTest::mouseClick(window.list().filterBar()->unusedSegment(), Qt::LeftButton);
    ASSERT_EQ(window.model().filter(), ListFilter::unused);
    // visualRect is relative to the viewport, so a top of 0 means the first row sits exactly at
    // the upper edge.
    EXPECT_EQ(window.rows().visualRect(window.rows().model()->index(0, 0)).top(), 0);
    // The way back is tried too, from the very end of the shorter list.
    bar->setValue(bar->maximum());
    QTest::mouseClick(window.list().filterBar()->allSegment(), Qt::LeftButton);
    EXPECT_EQ(window.rows().visualRect(window.rows().model()->index(0, 0)).top(), 0);
}

TEST(WindowKeyboard, TheListTheDetailAndTheLoadingPageAreNamed)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_EQ(window.rows().accessibleName(), u"Apps"_s);
    EXPECT_EQ(window.detail().scrollArea()->accessibleName(), u"Files to remove"_s);
    EXPECT_EQ(window.view().accessSheet()->windowTitle(), u"Turn on Full Disk Access"_s);
    // Only the presence of a name is required here, not its wording.
    EXPECT_FALSE(window.view().loadingPage()->accessibleName().isEmpty());
}

TEST(WindowKeyboard, AtItsSmallestTheWindowStillShowsTheWholeBar)
{
    WindowHarness window(WindowHarness::Options {.inMainWindow = true});
    ASSERT_TRUE(window.waitUntilReady());
    QWidget &top = window.top();
    top.resize(top.minimumSize());
    // The new size may take effect on a later turn of the loop, and a window that needs more width
    // than promised would never reach it.
    EXPECT_TRUE(spinUntil([&] { return top.width() == MainView::minimumWindowSize.width(); }));
    // This is the view's own height, without the menu bar, so the window's minimum has to allow
    // for the bar on top of the view's.
    EXPECT_GE(window.view().height(), MainView::minimumWindowSize.height()) << "the menu bar is counted";
    const UxButton *remove = window.view().bottomBar()->removeButton();
    // The button's corner is translated into the window's coordinates, as its own geometry is
    // relative to its parent and could not be compared with the window's rectangle.
    const QRect button(remove->mapTo(&top, QPoint(0, 0)), remove->size());
    EXPECT_TRUE(top.rect().contains(button)) << "Move to Trash is cut off";
}

// Arrow keys pass over rows faster than anyone reads them: only the row they stop at is searched.
TEST(WindowKeyboard, ARunOfArrowKeysPreparesOnlyTheRowItStopsAt)
{
    WindowHarness window(WindowHarness::Options {.extraApps = 12});
    ASSERT_TRUE(window.waitUntilSized());
    // Every row's scan dropped, as a change of reach drops them: each row the keys pass needs one.
    window.model().replaceFinder(PluvoEnvironment::finder(window.view().paths(), window.view().canReadContainers()));
    QStringList prepared;
    // Connected after the scans are dropped, so the list holds only what the key presses cause.
    QObject::connect(&window.model(), &AppListModel::preparing, [&](const QString &id) { prepared.append(id); });

    window.rows().setFocus(Qt::TabFocusReason);
    // Ten presses among 16 apps stop short of the last row, so each press moves to another one.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&window.rows(), Qt::Key_Down);
    const QString stop = currentApp(window);
    // Waits for the scan of the final row; by then a search for a row passed on the way would have
    // been recorded as well.
    ASSERT_TRUE(spinUntil([&] { return window.model().focusedRow() && window.model().focusedRow()->scan; }));
    ASSERT_EQ(prepared.size(), 1) << prepared.join(u", "_s).toStdString();
    EXPECT_EQ(prepared.first(), window.bundle(stop));
}

// A sheet opens on its default button every time, and Escape gives the focus back to the control
// that opened it rather than to the search field.
TEST(WindowKeyboard, ASheetOpensOnItsDefaultButtonAndEscapeGivesTheFocusBack)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    // The focus checks below need an active window, since Qt reports no application focus widget
    // otherwise.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.top()));
    window.rows().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    UxButton *remove = window.view().bottomBar()->removeButton();
    SheetHost *host = window.view().confirmSheet();
    // The second round is the one that matters for the default button: the first leaves the focus
    // on the sheet's other button, and reopening must not bring it back there.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(tabTo(remove));
        QTest::keyClick(remove, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        auto *sheet = qobject_cast<ConfirmSheet *>(host->content());
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(focusReaches(sheet->confirmButton())) << "round " << round;
        // QWidget::focusWidget gives the child this window remembers, not the application's focus,
        // so null means the window behind has let go of it.
        EXPECT_EQ(window.top().focusWidget(), nullptr) << "nothing behind the sheet keeps the focus";
        // The other button had the focus when the first sheet closed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The sheet must be gone before the focus is checked, as it can return to the opener only
        // then.
        ASSERT_TRUE(spinUntil([&] { return !host->isVisible(); }));
        EXPECT_TRUE(focusReaches(remove)) << "round " << round;
    }
    EXPECT_TRUE(window.view().bottomBar()->removeButton()->isVisible());
}

// Typing a name finds its row; a Space in the name is part of it and picks nothing.
TEST(WindowKeyboard, TypingANameWithASpaceFindsTheAppAndPicksNothing)
{
    // Two extras make the test strict: "extra " fits both, and only the final 2 tells the second
    // from the first.
    WindowHarness window(WindowHarness::Options {.extraApps = 2});
    ASSERT_TRUE(window.waitUntilReady());
    window.rows().setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&window.rows(), u"extra 2"_s);
    EXPECT_EQ(currentApp(window), u"Extra 2"_s);
    // Had the Space been taken as a pick, the current row would be in the selection.
    EXPECT_TRUE(window.model().selected().isEmpty());
}

// The focus shows where the keyboard moved it, as the platform does: a click, or a screen that
// places its own focus, leaves no ring.
TEST(WindowKeyboard, TheFocusShowsOnlyWhereTheKeyboardMovedIt)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.top()));
    // The keyboard first, then the mouse: the last one used decides.
    ASSERT_TRUE(tabTo(&window.rows()));
    EXPECT_TRUE(UxFocusRing::shows(&window.rows())) << "after Tab";
    // Clicks on the row and on its checkbox are both made, and the second one picks Alpha for the
    // removal below.
    window.click(u"Alpha"_s, AppRowDelegate::Hit::row);
    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
    // The list still has the focus after the clicks; only the ring is gone, so the two are checked
    // separately.
    EXPECT_TRUE(window.rows().hasFocus());
    EXPECT_FALSE(UxFocusRing::shows(&window.rows())) << "after a click";

    QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
    SheetHost *host = window.view().confirmSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    // The sheet is answered by mouse as well. A Return here would make the keyboard the last
    // device used and the ring would be right to show.
    QTest::mouseClick(qobject_cast<ConfirmSheet *>(host->content())->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    ResultView *result = window.view().resultView();
    ASSERT_TRUE(focusReaches(result->outcomeArea()));
    EXPECT_FALSE(result->outcomeArea()->findChild<FocusRing *>()->isVisible()) << "on a result reached by mouse";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Makes sure Tab really left the outcome area, so that Shift+Tab has to bring the focus back
    // to it.
    ASSERT_NE(QApplication::focusWidget(), result->outcomeArea());
    EXPECT_TRUE(UxFocusRing::shows(QApplication::focusWidget())) << "after Tab";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(focusReaches(result->outcomeArea()));
    // The same area that showed no ring after the mouse shows one now, so the ring depends on how
    // the focus came and not on the widget.
    EXPECT_TRUE(result->outcomeArea()->findChild<FocusRing *>()->isVisible()) << "after Shift+Tab";
}

// In the leftovers of removed apps, Tab goes through the items before the buttons that act on them.
TEST(WindowKeyboard, InTheOrphansViewTabReachesTheItemsBeforeTheButtons)
{
    WindowHarness window;
    // One folder and one preferences file with an identifier no sample app has: two leftovers,
    // hence the two path lines expected below. The files inside the folder do not get lines of
    // their own.
    window.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 2);
    window.mac().userFile(u"Preferences"_s, u"com.gone.editor.plist"_s, 100);
    ASSERT_TRUE(window.waitUntilSized());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.top()));
    window.view().showOrphans();
    OrphansView &orphans = *window.view().orphansView();
    // The view searches the disk after it is shown, and its lines are counted only when that is
    // done.
    ASSERT_TRUE(spinUntil([&] { return !orphans.isSearching(); }, 15000));
    ASSERT_EQ(orphans.pathLines().size(), 2);
    orphans.pathLines().first()->checkBox()->setFocus(Qt::TabFocusReason);
    // Ticking the first item enables the remove button. Tab skips disabled widgets, so without
    // this the third stop would not be reached.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(orphans.removeButton()->isEnabled());
    QList<QWidget *> reached;
    // Starting from the first box, three presses should give the second box, the back button and
    // the remove button, in that order.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    EXPECT_EQ(reached,
        (QList<QWidget *> {orphans.pathLines().last()->checkBox(), orphans.backButton(), orphans.removeButton()}));
}
