/*
 * Checks that the lists of protected apps and excluded items are obeyed at the moment of removal,
 * whichever part of the window asks for it. Each case makes a ConfigHome on a temporary folder
 * before its WindowHarness, brings up a confirmation, and has a list file changed or damaged
 * either beforehand or while the sheet waits. A readable list lets the removal run, and the
 * held-back item gets its reason in the ResultView. An unreadable one stops everything: a notice
 * names the file, and the phase stays ready.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Design/UxMinorCardFrame.h"
#include "OrdinaryUser.h"
#include "Platform/Exclusions.h"
#include "Platform/ProtectedApps.h"
#include "SettingsDamage.h"
#include "Views/AppRowsView.h"
#include "Views/BottomBar.h"
#include "Views/ConfirmSheet.h"
#include "Views/OrphansView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResetController.h"
#include "Views/ResetSheet.h"
#include "Views/ResultView.h"
#include "Views/SheetHost.h"
#include "Views/TrashedAppsSheet.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Hit = AppRowDelegate::Hit;

// Uses real clicks: tick the row, press the remove button, then wait for the sheet's window to
// become active. Gives null when the window gets no size, no plan is pending, the window stays
// inactive or the content is another kind of sheet, so callers assert on the result before sending
// keys.
ConfirmSheet *openSheetFor(WindowHarness &window, const QString &name)
{
    if (!window.waitUntilSized())
        return nullptr;
    window.click(name, Hit::checkbox);
    QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
    SheetHost *host = window.view().confirmSheet();
    if (!window.view().pendingPlan() || !QTest::qWaitForWindowActive(host))
        return nullptr;
    return qobject_cast<ConfirmSheet *>(host->content());
}

// The reason under the result's problem row for `path`, or nothing when it has no row.
QString reasonShownFor(const ResultView &result, const QString &path)
{
    // No card and no row both give an empty string, so a caller's contains() fails with a message
    // instead of crashing.
    if (!result.problems())
        return {};
    // A row carries the full path of its item as its object name.
    const QWidget *row = result.problems()->findChild<QWidget *>(path);
    if (!row)
        return {};
    QStringList texts;
    // All labels of the row are joined, so callers look for a part of the text and do not depend
    // on which label holds the reason.
    for (const QLabel *label : row->findChildren<QLabel *>())
        texts.append(label->text());
    return texts.join(u'\n');
}

} // namespace

TEST(SettingsAtRemoval, AnAppProtectedWhileTheConfirmationIsUpStaysAndTheResultSaysWhy)
{
    enum class Way { anotherProgram, rowAction };
    // Each way gets a fresh folder and window, because the first round leaves Alpha protected on
    // the disk.
    for (const Way way : {Way::anotherProgram, Way::rowAction}) {
        SCOPED_TRACE(way == Way::anotherProgram ? "as pluvo-cli protect would" : "with the row's accessible action");
        QTemporaryDir config;
        const ConfigHome home(config.path());
        WindowHarness window;
        ASSERT_TRUE(window.waitUntilReady());
        const QString alpha = window.bundle(u"Alpha"_s);
        // The sheet comes up before the list changes, so the plan was made while Alpha could still
        // be removed. Protecting it first would test the planning instead.
        ConfirmSheet *sheet = openSheetFor(window, u"Alpha"_s);
        ASSERT_TRUE(sheet);

        if (way == Way::anotherProgram) {
            ASSERT_TRUE(ProtectedApps::change(home.protectedFile(), {u"com.example.alpha"_s}, true).isUsable());
        } else {
            QAccessibleInterface *row = window.accessibleRow(u"Alpha"_s);
            ASSERT_TRUE(row && row->actionInterface()->actionNames().contains(u"Protect"_s));
            row->actionInterface()->doAction(u"Protect"_s);
            // Read back with no waiting, so the action has to have written the file by the time
            // doAction returns.
            ASSERT_EQ(ProtectedApps::read(home.protectedFile()).bundleIDs, QStringList {u"com.example.alpha"_s});
        }
        QTest::keyClick(sheet, Qt::Key_Return);

        // Protection does not cancel the confirmation: the removal runs through to a result, which
        // then reports that nothing moved. Alpha's cache has to stay along with the bundle.
        ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
        const ResultView &result = *window.view().resultView();
        EXPECT_EQ(result.headline()->text(), u"Nothing was moved to the Trash"_s);
        EXPECT_TRUE(reasonShownFor(result, alpha).contains(u"the app was protected after it was planned"_s))
            << reasonShownFor(result, alpha).toStdString();
        EXPECT_TRUE(QFile::exists(alpha));
        EXPECT_TRUE(QFile::exists(window.alphaCache()));
        EXPECT_TRUE(window.trash().trashed().isEmpty());
    }
}

TEST(SettingsAtRemoval, ADamagedProtectedListRefusesTheRemovalWithItsFileAndWhy)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString beta = window.bundle(u"Beta"_s);
    ConfirmSheet *sheet = openSheetFor(window, u"Beta"_s);
    ASSERT_TRUE(sheet);

    // Damaged while the sheet waits: the reading at the start said nothing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.protectedFile()).path()));
    // Opening a file for writing creates the file but not the folders above it, hence the mkpath
    // before it.
    QFile damaged(home.protectedFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The text breaks off inside the array, as a half-written file would, so it cannot be parsed
    // as JSON.
    damaged.write("{\"format\": 1, \"bundleIDs\": [");
    // Closed before the key is sent, so that the buffered bytes are on the disk when the list is
    // read again.
    damaged.close();
    QTest::keyClick(sheet, Qt::Key_Return);

    // Looked at right after the key with no waiting, so the refusal has to come while the key is
    // being handled.
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready) << "nothing started";
    ASSERT_TRUE(window.view().notice());
    EXPECT_TRUE(
        window.view().notice()->contains(home.protectedFile()) && window.view().notice()->contains(u"damaged"_s))
        << window.view().notice()->toStdString();
    EXPECT_TRUE(QFile::exists(beta));
    EXPECT_TRUE(window.trash().trashed().isEmpty());
}

TEST(SettingsAtRemoval, ExcludedItemsAreNeverPlannedAndOneExcludedWhileTheConfirmationIsUpStays)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString excludedFile = config.path() + u"/Trellow Pluvo/excluded.json"_s;
    // This first exclusion is both on the disk and in the model before the sheet opens, so it acts
    // on the planning.
    ASSERT_TRUE(Exclusions::change(excludedFile, {window.alphaCache()}, true).isUsable());
    // As the window takes the list when it starts or comes to the front.
    window.model().setExcluded(Exclusions::read(excludedFile).paths);
    ConfirmSheet *sheet = openSheetFor(window, u"Alpha"_s);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(window.view().pendingPlan());
    EXPECT_FALSE(window.view().pendingPlan()->sizes.contains(window.alphaCache())) << "never planned";

    // The second exclusion is written to the file only and never handed to the model, so nothing
    // but a new reading at confirmation can hold the item back.
    ASSERT_TRUE(Exclusions::change(excludedFile, {window.alphaSupport()}, true).isUsable());
    QTest::keyClick(sheet, Qt::Key_Return);

    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 10000));
    const ResultView &result = *window.view().resultView();
    // The support folder was planned and then held back, so it has a problem row with a reason.
    // The bundle still moves: one excluded item does not stop the rest.
    EXPECT_TRUE(reasonShownFor(result, window.alphaSupport()).contains(u"you chose never to be offered this item"_s))
        << reasonShownFor(result, window.alphaSupport()).toStdString();
    EXPECT_TRUE(window.trash().trashed().contains(window.bundle(u"Alpha"_s)));
    EXPECT_TRUE(QFile::exists(window.alphaCache()));
    EXPECT_TRUE(QFile::exists(window.alphaSupport()));
}

// Unreadable before anything is asked, in each way a disk may hold it, the protected list or the
// items never to offer: the list's removal, the orphans view, the sheet of apps moved to the Trash
// by hand and a reset all refuse with the file and why, start nothing and move nothing.
TEST(SettingsAtRemoval, EveryWayOfRemovingRefusesWhileASettingsListCannotBeRead)
{
    // As the user who meets it: root reads a file whatever its mode.
    if (OrdinaryUser::ranTheTestAsNobody())
        return;
    // Each confirm returns true once it has given its last confirmation, and false when it could
    // not get that far, so a failed setup is not taken for a refusal.
    const struct {
        const char *name;
        std::function<bool(WindowHarness &)> confirm;
    } ways[] = {
        {"the list",
            [](WindowHarness &window) {
                ConfirmSheet *sheet = openSheetFor(window, u"Beta"_s);
                if (sheet)
                    QTest::keyClick(sheet, Qt::Key_Return);
                return sheet != nullptr;
            }},
        {"the orphans view",
            [](WindowHarness &window) {
                window.view().showOrphans();
                OrphansView &orphans = *window.view().orphansView();
                // The search has to end before the lines are read. An empty list ends the attempt
                // here, since first() needs a line; the orphan folder planted in the loop below is
                // there to provide one.
                if (!spinUntil([&] { return !orphans.isSearching(); }, 15000) || orphans.pathLines().isEmpty())
                    return false;
                orphans.pathLines().first()->checkBox()->click();
                QTest::mouseClick(orphans.removeButton(), Qt::LeftButton);
                if (!window.view().pendingPlan())
                    return false;
                window.view().confirmRemoval();
                return true;
            }},
        {"the sheet of apps moved to the Trash",
            [](WindowHarness &window) {
                // A plain rename into the Trash's files folder, as a move by hand would be; the
                // window has to notice it without being told.
                const QString files = window.trash().trashFolder() + u"/files"_s;
                if (!QDir().mkpath(files) || !QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s)
                    || !spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000))
                    return false;
                QTest::mouseClick(window.view().trashedSheet()->confirmButton(), Qt::LeftButton);
                return true;
            }},
        {"the reset sheet",
            [](WindowHarness &window) {
                // The click on the row makes Alpha the app that the shortcut then acts on.
                window.click(u"Alpha"_s, Hit::row);
                QTest::keyClick(&window.rows(), Qt::Key_R, Qt::ControlModifier);
                ResetController &reset = *window.view().resetController();
                if (!spinUntil([&] { return reset.sheet() != nullptr; }, 20000))
                    return false;
                QTest::keyClick(reset.sheet(), Qt::Key_Return);
                // The sheet closes as the confirmation is taken, in the same turn as what follows it.
                return spinUntil([&] { return reset.sheet() == nullptr; });
            }},
    };
    // file points to a ConfigHome method, because each round has a ConfigHome of its own to call
    // it on. whole is a valid list for SettingsDamage to spoil. Its entries name nothing that the
    // four ways remove, so an item that stays was kept by the refusal and not by being listed.
    const struct {
        const char *name;
        QString (ConfigHome::*file)() const;
        QByteArray whole;
    } lists[] = {
        {"protected", &ConfigHome::protectedFile, R"({"format": 1, "bundleIDs": ["com.example.gamma"]})"},
        {"excluded", &ConfigHome::excludedFile, R"({"format": 1, "paths": ["/Users/someone/Library/Caches/x"]})"},
    };
    // Two lists and four ways make eight windows for each kind of damage, each with its own folder
    // so that no round sees the files of another.
    for (const auto &list : lists) {
        for (const SettingsDamage &damage : SettingsDamage::all(list.whole)) {
            for (const auto &way : ways) {
                SCOPED_TRACE(std::string(list.name) + ", " + damage.name + ", " + way.name);
                QTemporaryDir config;
                const ConfigHome home(config.path());
                const QString file = (home.*list.file)();
                ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
                // Done before the window exists, so it meets the bad list from its start, unlike
                // the test above that damages the file under an open sheet.
                damage.make(file, config.path());
                WindowHarness window;
                const QString orphan = window.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 1);
                ASSERT_TRUE(window.waitUntilReady());
                // Made only once the window is ready, so a notice given while starting is not
                // counted: the confirmation has to raise one itself.
                const QSignalSpy told(&window.view(), &MainView::noticeChanged);

                ASSERT_TRUE(way.confirm(window));

                EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready) << "nothing started";
                EXPECT_GE(told.count(), 1);
                ASSERT_TRUE(window.view().notice());
                EXPECT_TRUE(window.view().notice()->contains(file) && window.view().notice()->contains(damage.why))
                    << window.view().notice()->toStdString();
                EXPECT_TRUE(window.trash().trashed().isEmpty());
                // Alpha's bundle is not among these, because one of the ways moves it to the Trash
                // by hand as its setup.
                for (const QString &kept :
                    {window.bundle(u"Beta"_s), window.alphaCache(), window.alphaSupport(), orphan})
                    EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
            }
        }
    }
}
