/*
 * Checks the reset of an app, which moves chosen files of the app to the Trash and leaves the app
 * itself in place. A key or an accessible action on the row asks the controller for a sheet, which
 * appears only after some event processing; the sheet lists the items with their ticks, and Return
 * moves the ticked ones and leads to the same result view a removal has. The tests that cancel or
 * are refused compare a snapshot of the tree taken earlier, to show that nothing moved.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Platform/Exclusions.h"
#include "TreeSnapshot.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowsView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResetController.h"
#include "Views/ResetSheet.h"
#include "Views/ResultView.h"
#include "Views/SheetHost.h"
#include "Views/StayingLine.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Clicks the row and not its check box, so that the shortcut has a current app to act on without
// picking it. The sheet is made later than the key press, hence the wait; null means that it did
// not come in time.
ResetSheet *resetByKeyboard(WindowHarness &window, const QString &name)
{
    window.click(name, AppRowDelegate::Hit::row);
    QTest::keyClick(&window.rows(), Qt::Key_R, Qt::ControlModifier);
    ResetController &reset = *window.view().resetController();
    if (!spinUntil([&] { return reset.sheet() != nullptr; }, 20000))
        return nullptr;
    return reset.sheet();
}

// Path and tick in the order of the sheet, so that one comparison covers which items are offered,
// how they are sorted and what is ticked beforehand.
QList<std::pair<QString, bool>> lines(const ResetSheet &sheet)
{
    QList<std::pair<QString, bool>> shown;
    for (const PathLine *line : sheet.pathLines())
        shown.append({line->path(), line->checkBox()->isChecked()});
    return shown;
}

} // namespace

TEST(ResetFlow, TheSheetTicksWhatTheAppMakesAgainAndTheResetIsPutBackByteForByte)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const auto before = TreeSnapshot::take(window.mac().root());
    const QString alpha = window.bundle(u"Alpha"_s);
    const QString prefs = window.mac().userLibrary(u"Preferences/com.example.alpha.plist"_s);

    ResetSheet *sheet = resetByKeyboard(window, u"Alpha"_s);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->headline()->text(), u"Reset Alpha?"_s);
    EXPECT_EQ(lines(*sheet),
        (QList<std::pair<QString, bool>> {{window.alphaCache(), true}, {prefs, true}, {window.alphaSupport(), false},
            {window.alphaContainer(), false}}))
        << "what the app makes again, then its data; no bundle, no system item, no related item";
    // Four items are listed and two are ticked; the summary counts the ticked ones.
    EXPECT_TRUE(sheet->summary()->text().startsWith(u"2 items, "_s)) << sheet->summary()->text().toStdString();

    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    ResultView &result = *window.view().resultView();
    EXPECT_TRUE(result.headline()->text().startsWith(u"Alpha was reset: 2 items, "_s))
        << result.headline()->text().toStdString();
    EXPECT_TRUE(QFile::exists(alpha)) << "the app stays";
    EXPECT_TRUE(QFile::exists(window.alphaSupport()));
    EXPECT_TRUE(QFile::exists(window.alphaContainer()));
    const QMap<QString, QString> trashed = window.trash().trashed();
    // A QMap gives its keys sorted, so the expected list has to be in path order too. It also
    // shows that the two unticked items did not move.
    EXPECT_EQ(QStringList(trashed.keys()), (QStringList {window.alphaCache(), prefs}));

    UxButton *putBack = result.putBackButton();
    ASSERT_TRUE(putBack && putBack->isVisible()) << "a reset is journaled as a removal is";
    QTest::mouseClick(putBack, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return result.putBackHeadline() != nullptr; }, 10000));
    EXPECT_TRUE(QFile::exists(window.alphaCache()) && QFile::exists(prefs));
    EXPECT_TRUE(window.trash().trashed().isEmpty());
    EXPECT_EQ(TreeSnapshot::take(window.mac().root()), before) << "every byte is back as it was";
}

TEST(ResetFlow, TheRowsAccessibleActionOffersTheSheetAndEscapeMovesNothing)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const auto before = TreeSnapshot::take(window.mac().root());
    // The same sheet is reached here without the keyboard, through the action a screen reader
    // would use.
    QAccessibleInterface *row = window.accessibleRow(u"Alpha"_s);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->actionInterface()->actionNames().contains(u"Reset…"_s));
    EXPECT_EQ(row->actionInterface()->keyBindingsForAction(u"Reset…"_s),
        QStringList {AppRowsView::resetKey.toString(QKeySequence::NativeText)});
    row->actionInterface()->doAction(u"Reset…"_s);
    ResetController &reset = *window.view().resetController();
    ASSERT_TRUE(spinUntil([&] { return reset.sheet() != nullptr; }, 20000));

    // Unticking everything leaves nothing to reset: the button waits for a tick.
    for (PathLine *line : reset.sheet()->pathLines())
        line->checkBox()->setChecked(false);
    // The sheet's pointer is asked for again at each use and not kept, since the controller gives
    // null once the sheet is gone.
    EXPECT_FALSE(reset.sheet()->confirmButton()->isEnabled());
    EXPECT_EQ(reset.sheet()->summary()->text(), u"Tick the items to move to the Trash"_s);

    QTest::keyClick(reset.sheet(), Qt::Key_Escape);
    // Escape has to make the controller let go of the sheet, not just hide it, or sheet() would
    // still return it.
    EXPECT_TRUE(spinUntil([&] { return reset.sheet() == nullptr; }));
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready);
    EXPECT_EQ(TreeSnapshot::take(window.mac().root()), before);
}

TEST(ResetFlow, ARunningAppMustBeQuitFirst)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // A ready list may not yet know what is running, so this is polled. Pressed too early, the
    // shortcut would open the sheet instead of being refused.
    ASSERT_TRUE(spinUntil([&] { return window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool(); }));
    window.click(u"Runner"_s, AppRowDelegate::Hit::row);
    QTest::keyClick(&window.rows(), Qt::Key_R, Qt::ControlModifier);
    // The refusal comes within the key press itself, so neither the notice nor the missing sheet
    // needs a wait.
    EXPECT_EQ(window.view().notice(), u"Runner is running; quit it first to reset it"_s);
    EXPECT_EQ(window.view().resetController()->sheet(), nullptr);
}

TEST(ResetFlow, AnItemNeverToOfferStaysInTheSheetAndADamagedListStopsTheReset)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    const QString file = config.path() + u"/Trellow Pluvo/excluded.json"_s;
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // Written after the window has loaded, so the model does not know of it until setExcluded()
    // below hands it the paths.
    ASSERT_TRUE(Exclusions::change(file, {window.alphaCache()}, true).isUsable());
    // As the window takes the list when it comes to the front.
    window.model().setExcluded(Exclusions::read(file).paths);
    const auto before = TreeSnapshot::take(window.mac().root());

    ResetSheet *sheet = resetByKeyboard(window, u"Alpha"_s);
    ASSERT_TRUE(sheet);
    const QString prefs = window.mac().userLibrary(u"Preferences/com.example.alpha.plist"_s);
    // Of the four items Alpha usually has here, the cache moves to the staying lines and three
    // remain. Just the preferences are ticked among them, which gives "1 item" in the summary.
    EXPECT_EQ(lines(*sheet),
        (QList<std::pair<QString, bool>> {
            {prefs, true}, {window.alphaSupport(), false}, {window.alphaContainer(), false}}));
    // Asserted, as first() below needs a line to be there.
    ASSERT_EQ(sheet->stayingLines().size(), 1);
    EXPECT_EQ(sheet->stayingLines().first()->path(), window.alphaCache());
    EXPECT_EQ(sheet->stayingLines().first()->why(), u"You chose never to be offered this item"_s);
    EXPECT_TRUE(sheet->summary()->text().startsWith(u"1 item, "_s)) << sheet->summary()->text().toStdString();

    // Damaged while the sheet waits: the reset refuses before anything moves.
    QFile damaged(file);
    // Truncating leaves just the broken text. The model still holds the good paths it was given,
    // so the refusal shows that the file itself is consulted again before a reset starts.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("{\"format\": 1, \"paths\": [");
    damaged.close();
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().notice().has_value(); }));
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready) << "nothing started";
    // The notice has to name the file as well as the damage, so that the user can find what to
    // repair.
    EXPECT_TRUE(window.view().notice()->contains(file) && window.view().notice()->contains(u"damaged"_s))
        << window.view().notice()->toStdString();
    EXPECT_EQ(TreeSnapshot::take(window.mac().root()), before);
    EXPECT_TRUE(window.trash().trashed().isEmpty());
}
