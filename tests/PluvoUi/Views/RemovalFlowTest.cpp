/*
 * Takes a removal from the picks in the list through the confirmation sheet to the result screen
 * and back. The helpers pick the apps, open the sheet and read the problem rows, and the tests
 * then confirm or cancel by key, click or close. A removal goes through the model's phases ready,
 * removing and done, and the result view appears once it has ended, so the tests wait for that
 * view before they look at the disk, the Trash or the journal. Failures are brought about on the
 * disk itself, by a mounted folder, a blocked Trash or an item deleted early.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "Design/UxSpinner.h"
#include "Language/Format.h"
#include "Platform/RemovalJournal.h"
#include "Printers.h"
#include "TreeSnapshot.h"
#include "Views/AppListItemModel.h"
#include "Views/BottomBar.h"
#include "Views/ConfirmSheet.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResultView.h"
#include "Views/SheetHost.h"
#include "WindowHarness.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Hit = AppRowDelegate::Hit;

/// Calls `then` each time `widget` is shown.
class OnShow final : public QObject
{
public:
    // The filter works for as long as this object lives, since Qt drops it when the object is
    // destroyed. The caller therefore has to keep it in scope until the widget has been shown.
    OnShow(QWidget *widget, std::function<void()> then)
        : m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }
    // An event filter runs before the widget handles the event, so `then` is called while the
    // showing is still under way. The event is passed on and not swallowed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            m_then();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

// Needs picks that can be removed, as it clicks the bar's button. It waits until the sheet's
// window is active, so that the keys the tests send next reach it. The result is null when the
// click prepared no plan, the window did not become active or the host holds something else than a
// ConfirmSheet.
ConfirmSheet *openSheet(WindowHarness &window)
{
    QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
    SheetHost *host = window.view().confirmSheet();
    if (!window.view().pendingPlan() || !QTest::qWaitForWindowActive(host))
        return nullptr;
    return qobject_cast<ConfirmSheet *>(host->content());
}

// Waits for the sizes before it picks, then reports whether the model would let the removal start,
// so that a caller can assert the whole preparation at once.
bool pickAndWait(WindowHarness &window, const QStringList &names)
{
    if (!window.waitUntilSized())
        return false;
    for (const QString &name : names)
        window.click(name, Hit::checkbox);
    return window.model().canRemove();
}

// The paths of the result's problem rows, top to bottom, each marked when it offers the file manager.
QStringList problemRows(const ResultView &result)
{
    QStringList rows;
    // A result without problems has no such section, which reads as an empty list.
    if (!result.problems())
        return rows;
    // findChildren follows the order of the parent's child list, which is the order of creation
    // unless a widget is raised or lowered. That matches top to bottom as long as the rows are
    // created that way.
    for (const QWidget *row : result.problems()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A row carries its path as its object name, so a leading slash tells rows from the
        // section's other widgets. A row "/a/b" that holds a link button gives "/a/b [Finder]".
        if (row->objectName().startsWith(u'/'))
            rows.append(row->objectName() + (row->findChild<UxLinkButton *>() ? u" [Finder]"_s : QString()));
    }
    return rows;
}

// The headline is compared by its start alone, so what follows the counts is left open; the names
// are compared in full.
struct SheetCase {
    Lang lang;
    QString headlineStart;
    QString names;
};

class RemovalSheetTest : public ::testing::TestWithParam<SheetCase>
{
};

TEST_P(RemovalSheetTest, MoveToTrashOpensTheSheetWithTheCountsAndSixNames)
{
    const SheetCase &sheetCase = GetParam();
    // Five extra apps and the three picked from the usual ones make 8, enough to go past the six
    // names the sheet spells out.
    WindowHarness window({.lang = sheetCase.lang, .extraApps = 5});
    ASSERT_TRUE(pickAndWait(window,
        {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Extra 1"_s, u"Extra 2"_s, u"Extra 3"_s, u"Extra 4"_s, u"Extra 5"_s}));

    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->headline()->text().startsWith(sheetCase.headlineStart))
        << sheet->headline()->text().toStdString();
    EXPECT_EQ(sheet->names()->text(), sheetCase.names);
    EXPECT_EQ(sheet->plan(), *window.view().pendingPlan());
}

// Gamma is picked third and yet is not named, so the names go by the alphabet and not by the order
// of picking. Six of the 8 are spelled out, and Extra 5 and Gamma make up the 8 - 6 = 2 more.
INSTANTIATE_TEST_SUITE_P(Languages, RemovalSheetTest,
    ::testing::Values(
        SheetCase {Lang::en, u"8 apps, 14 items, "_s, u"Alpha, Beta, Extra 1, Extra 2, Extra 3, Extra 4 and 2 more"_s},
        SheetCase {Lang::ko, u"앱 8개, 파일 14개, "_s, u"Alpha, Beta, Extra 1, Extra 2, Extra 3, Extra 4 외 2개"_s}));

TEST(RemovalFlow, EscapeCancelsAndLeavesThePicksAndClosingTheSheetClearsThePlan)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Beta"_s, u"Alpha"_s}));
    const QSet<QString> picked = window.model().selected();

    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The sheet is polled until it is hidden, and the plan and the picks are looked at after that.
    EXPECT_TRUE(spinUntil([&] { return !window.view().confirmSheet()->isVisible(); }));
    EXPECT_FALSE(window.view().pendingPlan());
    EXPECT_EQ(window.model().selected(), picked);
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready);

    // Closed by the window system, as by its close button.
    ASSERT_TRUE(openSheet(window));
    // close() delivers the close event before it returns, so the checks follow without a wait. The
    // sheet could be opened a second time because Escape had kept the picks.
    window.view().confirmSheet()->close();
    EXPECT_FALSE(window.view().pendingPlan());
    EXPECT_FALSE(window.view().confirmSheet()->isVisible());
    EXPECT_EQ(window.model().selected(), picked);
    EXPECT_TRUE(QFile::exists(window.bundle(u"Alpha"_s)));
}

TEST(RemovalFlow, ReturnConfirmsTheBarShowsOnlyTheSpinnerAndTheFilesGoToTheTrash)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Alpha"_s}));
    const QString alpha = window.bundle(u"Alpha"_s);
    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);

    QTest::keyClick(sheet, Qt::Key_Return);
    // Checked right after the key, with no spinning in between: the phase has to change at once,
    // as the checks on the bar and the rows below are about the time before the result shows.
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::removing);
    EXPECT_FALSE(window.view().pendingPlan());
    const BottomBar &bar = *window.view().bottomBar();
    EXPECT_TRUE(bar.spinner()->isVisible());
    EXPECT_FALSE(bar.activity()->isVisible());
    EXPECT_FALSE(bar.removeButton()->isEnabled());
    EXPECT_TRUE(window.row(u"Alpha"_s).data(AppListItemModel::pluvoingRole).toBool());
    EXPECT_FALSE(window.row(u"Beta"_s).data(AppListItemModel::pluvoingRole).toBool());

    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    EXPECT_EQ(window.view().currentPage(), window.view().resultPage());
    const ResultView &result = *window.view().resultView();
    EXPECT_TRUE(result.headline()->text().startsWith(u"1 app, "_s)) << result.headline()->text().toStdString();
    EXPECT_TRUE(result.trashNote());
    // Maps the place an item had to the place it has in the Trash, so the loop looks up by the old
    // path and tests the file at the new one.
    const QMap<QString, QString> trashed = window.trash().trashed();
    for (const QString &path : {alpha, window.alphaCache(), window.alphaSupport()}) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        ASSERT_TRUE(trashed.contains(path)) << path.toStdString();
        EXPECT_TRUE(QFile::exists(trashed.value(path))) << path.toStdString();
    }
    EXPECT_TRUE(QFile::exists(window.alphaSystemItem())) << "left in place";
}

TEST(RemovalFlow, PutBackOnTheResultScreenReturnsEveryItemToItsPlace)
{
    WindowHarness window;
    const auto before = TreeSnapshot::take(window.mac().root());
    ASSERT_TRUE(pickAndWait(window, {u"Alpha"_s}));
    // Noted before the removal. The container is not listed here, but the snapshot covers the
    // whole tree.
    const QStringList moved {window.bundle(u"Alpha"_s), window.alphaCache(), window.alphaSupport()};
    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    UxButton *putBack = window.view().resultView()->putBackButton();
    ASSERT_TRUE(putBack && putBack->isVisible());

    QTest::mouseClick(putBack, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView()->putBackHeadline() != nullptr; }, 10000));
    EXPECT_TRUE(std::all_of(moved.cbegin(), moved.cend(), [](const QString &path) { return QFile::exists(path); }));
    EXPECT_TRUE(window.trash().trashed().isEmpty());
    // Stricter than the checks on existence, which would also pass if an item came back changed or
    // something extra were left beside it.
    EXPECT_EQ(TreeSnapshot::take(window.mac().root()), before) << "every byte is back as it was";
}

// A folder mounted over itself cannot be renamed (the kernel answers EBUSY), so it is a leftover
// that fails to move however privileged the test is. Unmounted when the test ends.
class BusyFolder final
{
public:
    // Mounting can be refused, so a failure is kept for the test to read and skip on. The error
    // text is taken at once, before another call can change errno.
    explicit BusyFolder(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~BusyFolder()
    {
        // Detaching works even while something still has the folder open. It is done only for a
        // mount made here, so a failed constructor leaves nothing to undo.
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    BusyFolder(const BusyFolder &) = delete;
    BusyFolder &operator=(const BusyFolder &) = delete;

    bool isBusy() const { return m_mounted; }
    QString error() const { return m_error; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

TEST(RemovalFlow, APartlyFailedRemovalIsJournaledAndWhatMovedIsPutBack)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Alpha"_s}));
    // Mounted after the picks, so the window has already found and sized the folder as an ordinary
    // leftover. Being declared after the window, it is unmounted before the window is destroyed.
    const BusyFolder busy(window.alphaCache());
    if (!busy.isBusy())
        GTEST_SKIP() << "cannot bind-mount a folder here (" << busy.error().toStdString() << "); needs root";
    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));

    // A copy, so that the report, the byte count and the journal's path stay as they were at the
    // end of the removal while the put back goes on.
    const AppListPhase done = window.model().phase();
    ASSERT_EQ(done.kind, AppListPhase::Case::done);
    EXPECT_EQ(done.report.failed.keys(), QStringList {window.alphaCache()});
    const QStringList moved = done.report.trashed;
    ASSERT_TRUE(moved.contains(window.bundle(u"Alpha"_s)));
    ASSERT_TRUE(moved.contains(window.alphaSupport()));
    const ResultView &result = *window.view().resultView();
    // The size comes from the phase's own byte count, which lets the headline be compared in full.
    EXPECT_EQ(result.headline()->text(), u"1 app, "_s + Format::bytes(done.bytes) + u" moved to the Trash."_s);
    EXPECT_EQ(problemRows(result), QStringList {window.alphaCache() + u" [Finder]"_s});

    // The journal holds what moved, and only that.
    ASSERT_TRUE(done.journal);
    const JournalReading journal = RemovalJournal::read(*done.journal);
    ASSERT_TRUE(journal.removal) << journal.problem.toStdString();
    QStringList journaled;
    for (const JournalEntry &entry : journal.removal->items)
        journaled.append(entry.path);
    // Lists are equal only in the same order, so the journal has to follow the report's order as
    // well as its contents.
    EXPECT_EQ(journaled, moved);

    UxButton *putBack = window.view().resultView()->putBackButton();
    ASSERT_TRUE(putBack && putBack->isVisible());
    QTest::mouseClick(putBack, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView()->putBackHeadline() != nullptr; }, 10000));
    EXPECT_TRUE(std::all_of(moved.cbegin(), moved.cend(), [](const QString &path) { return QFile::exists(path); }));
    EXPECT_TRUE(window.trash().trashed().isEmpty());
    EXPECT_TRUE(QFileInfo(window.alphaCache()).isDir()) << "the item that failed never left its place";
}

TEST(RemovalFlow, LeftoversWithoutTheirAppAreCountedAsItems)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Alpha"_s}));
    const QString alpha = window.bundle(u"Alpha"_s);
    // value(0) gives a null pointer for an empty list, where first() would be undefined, so the
    // assertion below can catch it.
    DetailSection *section = window.detail().sections().value(0);
    ASSERT_TRUE(section);
    PathLine *bundleLine = nullptr;
    for (PathLine *line : section->pathLines()) {
        if (line->path() == alpha)
            bundleLine = line;
    }
    ASSERT_TRUE(bundleLine);
    // Unticks the bundle, so that the app stays and its leftovers alone are removed. The headline
    // then has to count items instead of apps.
    QTest::mouseClick(bundleLine->checkBox(), Qt::LeftButton);

    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    const qint64 items = sheet->plan().pathCount;
    // With a single item the plural "items" expected below would not fit. The count is read before
    // confirming, while the sheet is sure to be there.
    ASSERT_GT(items, 1);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    const ResultView &result = *window.view().resultView();
    EXPECT_TRUE(result.headline()->text().startsWith(QString::number(items) + u" items, "_s))
        << result.headline()->text().toStdString();
    EXPECT_TRUE(result.trashNote());
    EXPECT_TRUE(QFile::exists(alpha));
    EXPECT_FALSE(QFile::exists(window.alphaCache()));
}

TEST(RemovalFlow, FailedPathsComeFirstThenSkippedOnesEachGroupSorted)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Beta"_s, u"Alpha"_s}));
    // A Trash that cannot take anything: its folder is a plain file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(window.trash().trashFolder()).path()));
    // The parent folder is made above, and a file then takes the name of the Trash folder itself,
    // so no folder can be created or entered under that name.
    QFile blocker(window.trash().trashFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // And one leftover gone before the removal starts.
    ASSERT_TRUE(QDir(window.alphaSupport()).removeRecursively());

    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    const ResultView &result = *window.view().resultView();
    EXPECT_EQ(result.headline()->text(), u"Nothing was moved to the Trash"_s);
    EXPECT_FALSE(result.trashNote());
    const QString betaCache = window.mac().userLibrary(u"Caches/com.example.beta"_s);
    const QString alphaPrefs = window.mac().userLibrary(u"Preferences/com.example.alpha.plist"_s);
    // The two bundles are the failed ones and offer the Finder. The leftovers follow as skipped,
    // those still on the disk included. Each group goes by path and not by app: Beta's item in
    // Caches comes before Alpha's in Preferences.
    EXPECT_EQ(problemRows(result),
        (QStringList {window.bundle(u"Alpha"_s) + u" [Finder]"_s, window.bundle(u"Beta"_s) + u" [Finder]"_s,
            window.alphaSupport(), window.alphaCache(), betaCache, window.alphaContainer(), alphaPrefs}));
}

TEST(RemovalFlow, RemoveMoreAppsReloadsTheListAndPreparesItAgain)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Beta"_s}));
    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));

    QTest::mouseClick(window.view().resultView()->againButton(), Qt::LeftButton);
    // The list is loaded afresh, so its sizes are waited for again. Beta has to be gone from it,
    // and its pick too.
    ASSERT_TRUE(window.waitUntilSized());
    EXPECT_EQ(window.view().currentPage(), window.view().panesPage());
    EXPECT_FALSE(window.view().resultView());
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Gamma"_s, u"Runner"_s}));
    EXPECT_TRUE(window.model().selected().isEmpty());
    EXPECT_EQ(window.view().bottomBar()->summary()->text(), u"Pick the apps to remove"_s);
}

// The result first shows over the list and the list is put away a turn later; "Remove more
// apps" pressed in between brings the list back with nothing of the result left over it.
TEST(RemovalFlow, RemoveMoreAppsPressedAsTheResultShowsLeavesNothingOverTheList)
{
    WindowHarness window;
    ASSERT_TRUE(pickAndWait(window, {u"Beta"_s}));
    ConfirmSheet *sheet = openSheet(window);
    ASSERT_TRUE(sheet);
    MainView &view = window.view();
    bool pressedOverTheList = false;
    // The lambdas refer to locals of this test, which is sound because the test spins below until
    // the press has happened. With the view as context, Qt drops the queued call if the view is
    // destroyed first.
    const OnShow pressing(view.resultPage(), [&] {
        // Queued: the press comes as the next event, not inside the showing.
        QTimer::singleShot(0, &view, [&] {
            // Records whether the press really came while the list was still the current page. If
            // it came later, the wait below runs out and the test fails, instead of passing on the
            // ordinary case.
            pressedOverTheList = view.currentPage() == view.panesPage();
            view.resultPage()->findChild<ResultView *>()->againButton()->click();
        });
    });
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return pressedOverTheList; }, 10000));

    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_EQ(view.currentPage(), view.panesPage());
    // The result page has to be hidden as well as no longer current, since it was shown over the
    // list without having replaced it.
    EXPECT_TRUE(view.resultPage()->isHidden());
    EXPECT_FALSE(view.resultView());
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Gamma"_s, u"Runner"_s}));
}

} // namespace
