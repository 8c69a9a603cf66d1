/*
 * Follows the command that excludes an item for good, from the places that offer it to the file
 * that keeps it and on to the removal that must respect it. The command comes from a line in the
 * detail pane, the orphans view or the sheet for trashed apps; the path is then stored, the line
 * moves among those that stay, and later plans leave it out. The tests set up ConfigHome before
 * the window, so that the list lives in a temporary folder. Changes arrive asynchronously, so they
 * wait on a visible result before checking the rest. Other tests cover a damaged list, picks with
 * nothing left to move, and offering an item again.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Platform/Exclusions.h"
#include "TreeSnapshot.h"
#include "Views/BottomBar.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/OrphansView.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/StayingLine.h"
#include "Views/TrashedAppsSheet.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Serves both as the accessible action's name and as the menu command's text, so the two must be
// worded alike.
const QString neverOffer = u"Never offer this item"_s;

// Where the window is expected to keep its list. Tests write here to prepare a list and read here
// to see what was stored.
QString excludedFile(const QTemporaryDir &config)
{
    return config.path() + u"/Trellow Pluvo/excluded.json"_s;
}

// Works on the lines of the detail pane, the orphans view and the sheet alike. Null when no line
// shows exactly this path.
PathLine *lineOf(const QList<PathLine *> &lines, const QString &path)
{
    const auto found = std::find_if(lines.cbegin(), lines.cend(), [&](PathLine *line) { return line->path() == path; });
    return found == lines.cend() ? nullptr : *found;
}

// Keeps the order of the lines, so comparing with a list also checks their order.
QStringList pathsOf(const QList<PathLine *> &lines)
{
    QStringList paths;
    for (const PathLine *line : lines)
        paths.append(line->path());
    return paths;
}

// Each staying line as "path: why".
QStringList staying(const QList<StayingLine *> &lines)
{
    QStringList shown;
    for (const StayingLine *line : lines)
        shown.append(line->path() + u": "_s + line->why());
    return shown;
}

// Actions hang on the checkbox, not on the line around it, since the checkbox is what takes the
// focus.
QStringList actionsOf(PathLine *line)
{
    return QAccessible::queryAccessibleInterface(line->checkBox())->actionInterface()->actionNames();
}

// As a screen reader does: the checkbox's accessible action.
void neverOfferByAction(PathLine *line)
{
    QAccessible::queryAccessibleInterface(line->checkBox())->actionInterface()->doAction(neverOffer);
}

// As a keyboard user does: Shift+F10 on the focused checkbox, then Return on the menu's command.
void neverOfferByMenu(PathLine *line)
{
    // The key press goes to the checkbox, so it has to hold the focus as it would after tabbing to
    // it.
    line->checkBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(line->checkBox(), Qt::Key_F10, Qt::ShiftModifier);
    // A failed assertion in a helper leaves only the helper; the test that called it goes on.
    ASSERT_TRUE(line->menu());
    // The command is already the active one when the menu opens, so Return alone runs it without
    // an arrow key first.
    ASSERT_EQ(line->menu()->activeAction()->text(), neverOffer);
    QTest::keyClick(line->menu(), Qt::Key_Return);
}

// Compares the section's id with the bundle's path, so it works for an app that is picked or
// focused; otherwise it gives null.
DetailSection *sectionOf(WindowHarness &window, const QString &name)
{
    for (DetailSection *section : window.detail().sections()) {
        if (section->id() == window.bundle(name))
            return section;
    }
    return nullptr;
}

} // namespace

TEST(NeverOffer, ALeftoverOfTheDetailPaneJoinsWhatStaysAndIsPlannedNoMore)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    // Byte counts are compared below, so the sizes have to be in before the first one is taken.
    ASSERT_TRUE(window.waitUntilSized());
    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    DetailSection *section = sectionOf(window, u"Alpha"_s);
    ASSERT_TRUE(section);
    // Both numbers are taken before excluding, as the item no longer counts afterwards. The total
    // must then fall by exactly the cache's bytes.
    const qint64 before = window.model().selectedSummary().bytes;
    const qint64 cacheBytes = window.model().rows().at(0).bytesOf(window.alphaCache());

    PathLine *bundle = lineOf(section->pathLines(), window.bundle(u"Alpha"_s));
    ASSERT_TRUE(bundle) << pathsOf(section->pathLines()).join(u' ').toStdString();
    EXPECT_FALSE(actionsOf(bundle).contains(neverOffer)) << "the app itself is protected from its row, not excluded";
    // Two different kinds of leftover are tried, so that the command is not tied to one of them.
    for (const QString &path : {window.alphaCache(), window.alphaRelated()}) {
        PathLine *line = lineOf(section->pathLines(), path);
        ASSERT_TRUE(line) << path.toStdString();
        EXPECT_TRUE(actionsOf(line).contains(neverOffer)) << path.toStdString();
    }
    neverOfferByAction(lineOf(section->pathLines(), window.alphaCache()));

    // The command's effect comes later, and the model's list filling up marks that it has been
    // taken over.
    ASSERT_TRUE(spinUntil([&] { return !window.model().excludedPaths().isEmpty(); }));
    // The file must hold this one path and nothing else, so the choice lasts beyond the window.
    EXPECT_EQ(Exclusions::read(excludedFile(config)).paths, QStringList {window.alphaCache()});
    EXPECT_EQ(window.view().notice(), u"Won't offer ~/Library/Caches/com.example.alpha again"_s);
    EXPECT_EQ(window.view().bottomBar()->summary()->color(), uxInk()) << "done as asked, not a warning";
    // Looked up again, because the pane may have built new sections when the list changed.
    section = sectionOf(window, u"Alpha"_s);
    EXPECT_FALSE(pathsOf(section->pathLines()).contains(window.alphaCache()));
    EXPECT_TRUE(
        staying(section->stayingLines()).contains(window.alphaCache() + u": You chose never to be offered this item"_s))
        << staying(section->stayingLines()).join(u'\n').toStdString();
    EXPECT_EQ(window.model().selectedSummary().bytes, before - cacheBytes);

    // The button only prepares a plan to be confirmed; nothing is moved in this test. The plan's
    // sizes are keyed by path, which shows what would go.
    QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(window.view().pendingPlan());
    EXPECT_FALSE(window.view().pendingPlan()->sizes.contains(window.alphaCache()));
    EXPECT_TRUE(window.view().pendingPlan()->sizes.contains(window.alphaSupport()));
}

TEST(NeverOffer, AnOrphanFromTheKeyboardStaysInItsGroupAndTheOtherStillGoes)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    // Both files belong to an app that is not installed, and they are made before the search for
    // orphans starts.
    const QString cache = window.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 2);
    const QString preferences = window.mac().userFile(u"Preferences"_s, u"com.gone.editor.plist"_s, 100);
    ASSERT_TRUE(window.waitUntilReady());
    window.view().showOrphans();
    OrphansView &orphans = *window.view().orphansView();
    // The lines exist only once the search is over, and it may take several seconds.
    ASSERT_TRUE(spinUntil([&] { return !orphans.isSearching(); }, 15000));
    // Only the preferences are ticked. Excluding the other item of the same group must not lose
    // this tick.
    lineOf(orphans.pathLines(), preferences)->checkBox()->click();

    neverOfferByMenu(lineOf(orphans.pathLines(), cache));

    ASSERT_TRUE(spinUntil([&] { return orphans.stayingLines().size() == 1; }));
    EXPECT_EQ(staying(orphans.stayingLines()), QStringList {cache + u": You chose never to be offered this item"_s});
    EXPECT_EQ(pathsOf(orphans.pathLines()), QStringList {preferences});
    EXPECT_TRUE(lineOf(orphans.pathLines(), preferences)->checkBox()->isChecked()) << "the other tick stays";
    QTest::mouseClick(orphans.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(window.view().pendingPlan());
    EXPECT_EQ(window.view().pendingPlan()->requests.first().paths, QStringList {preferences});
    // Confirming starts a removal that runs on its own, so the result is read once the phase is
    // done.
    window.view().confirmRemoval();
    ASSERT_TRUE(spinUntil([&] { return window.model().phase().kind == AppListPhase::Case::done; }, 15000));
    // The Trash holds exactly the one item, so the excluded folder was not taken along with its
    // group.
    EXPECT_EQ(window.trash().trashed().keys(), QStringList {preferences});
    EXPECT_TRUE(QFileInfo(cache).isDir());
    // Items left behind are filed under the group's id here, while for a trashed app they are
    // filed under its path.
    EXPECT_EQ(window.model().phase().report.leftBehind.value(u"com.gone.editor"_s),
        (QList<LeftBehindItem> {{.path = cache, .reason = LeftBehindItem::Reason::excluded, .sharedWith = {}}}))
        << "the result tells it stayed because it is excluded";
}

TEST(NeverOffer, AnItemOfTheTrashArrivalsSheetStaysWhileTheRestMoves)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString files = window.trash().trashFolder() + u"/files"_s;
    // The folder has to exist before the rename, which does not create it.
    ASSERT_TRUE(QDir().mkpath(files));
    // Moves the app as a file manager would, behind the window's back. The sheet opens when the
    // window notices the arrival.
    ASSERT_TRUE(QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s));
    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    PathLine *support = lineOf(window.view().trashedSheet()->pathLines(), window.alphaSupport());
    ASSERT_TRUE(support);
    EXPECT_TRUE(actionsOf(support).contains(neverOffer));

    neverOfferByAction(support);

    const QString excludedLine = window.alphaSupport() + u": You chose never to be offered this item"_s;
    // The sheet is fetched anew on each pass, since it may be replaced or briefly absent while the
    // list is taken over.
    ASSERT_TRUE(spinUntil([&] {
        const TrashedAppsSheet *sheet = window.view().trashedSheet();
        return sheet && staying(sheet->stayingLines()).contains(excludedLine);
    }));
    TrashedAppsSheet &sheet = *window.view().trashedSheet();
    // After the item in a system area, which stays as it does in the detail pane.
    EXPECT_EQ(staying(sheet.stayingLines()),
        (QStringList {window.alphaSystemItem() + u": Remove it yourself (needs an administrator)"_s, excludedLine}));
    EXPECT_FALSE(pathsOf(sheet.pathLines()).contains(window.alphaSupport()));
    // The count is worked out against the current exclusions, so the support folder is no longer
    // among the three.
    EXPECT_TRUE(
        TrashedAppsSheet::leftText(sheet.rows().first(), window.model().excludedPaths()).startsWith(u"3 items, "_s));
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.model().phase().kind == AppListPhase::Case::done; }, 15000));
    EXPECT_TRUE(QFileInfo(window.alphaSupport()).isDir());
    EXPECT_TRUE(window.trash().trashed().contains(window.alphaCache()));
    // The app now lies in the Trash, so its report is filed under the new path and not the one it
    // was installed at.
    const QList<LeftBehindItem> left = window.model().phase().report.leftBehind.value(files + u"/Alpha.app"_s);
    EXPECT_TRUE(left.contains(
        LeftBehindItem {.path = window.alphaSupport(), .reason = LeftBehindItem::Reason::excluded, .sharedWith = {}}))
        << left.size();
}

TEST(NeverOffer, ADamagedListTakesNoNewItemIsNeverOverwrittenAndStopsEveryRemoval)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    // Taken before the damaged list is written, to show at the end that no file of the home was
    // touched.
    const auto before = TreeSnapshot::take(window.mac().root());
    // This is valid JSON with a known format number, and the relative path alone makes it
    // unusable. One bad entry spoils the whole list.
    const QByteArray damaged = R"({"format": 1, "paths": ["relative/path"]})";
    ASSERT_TRUE(QDir().mkpath(config.path() + u"/Trellow Pluvo"_s));
    QFile file(excludedFile(config));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    // Closing writes the bytes out before the window reads the file.
    file.close();

    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    neverOfferByAction(lineOf(sectionOf(window, u"Alpha"_s)->pathLines(), window.alphaCache()));
    // The failure reaches the user as a notice naming the file, so the wait is for a notice and
    // not for a change of the list.
    ASSERT_TRUE(spinUntil([&] { return window.view().notice().has_value(); }));
    EXPECT_TRUE(window.view().notice()->contains(excludedFile(config))) << window.view().notice()->toStdString();
    // A refused item must not count as excluded in memory either, or the window would show a
    // choice that was never stored.
    EXPECT_TRUE(window.model().excludedPaths().isEmpty());

    QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(window.view().pendingPlan());
    // A plan can still be made; it is the confirmation that reads the list and refuses. The phase
    // is checked at once, so the refusal comes before anything is started.
    window.view().confirmRemoval();
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready) << "nothing started";
    EXPECT_TRUE(window.view().notice()->contains(u"damaged"_s)) << window.view().notice()->toStdString();

    QFile again(excludedFile(config));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Byte for byte the same, so whatever the user had in the file can still be repaired by hand.
    EXPECT_EQ(again.readAll(), damaged);
    EXPECT_EQ(TreeSnapshot::take(window.mac().root()), before);
    EXPECT_TRUE(window.trash().trashed().isEmpty());
}

TEST(NeverOffer, MoveToTrashSaysSoWhenNothingOfThePicksIsLeftToMove)
{
    // Two ways to the same end: the ticks are taken off one by one, or the app itself is excluded
    // while its row stays picked.
    for (const bool bundleExcluded : {false, true}) {
        QTemporaryDir config;
        const ConfigHome home(config.path());
        WindowHarness window;
        ASSERT_TRUE(window.waitUntilSized());
        const QString bundle = window.bundle(u"Alpha"_s);
        // As the window does once the list is read: the app itself is never to be offered.
        if (bundleExcluded)
            window.model().setExcluded({bundle});
        window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
        // The pick has to be removable first, so the click below reaches an enabled button and
        // gets a message.
        ASSERT_TRUE(spinUntil([&] { return window.model().canRemove(); }));
        if (!bundleExcluded) {
            // Takes off each tick that is still set, the bundle's own included, while the app
            // stays picked.
            for (const QString &path : window.model().rows().at(0).checkedPaths())
                window.model().setChecked(path, bundle, false);
        }

        QTest::mouseClick(window.view().bottomBar()->removeButton(), Qt::LeftButton);
        // With nothing to move, no plan is left waiting that a later confirmation could run.
        EXPECT_FALSE(window.view().pendingPlan());
        EXPECT_EQ(window.view().notice(), u"Nothing is ticked to move to the Trash"_s) << bundleExcluded;
        EXPECT_EQ(window.view().bottomBar()->summary()->color(), uxInk());
    }
}

TEST(NeverOffer, OfferAgainTakesAnItemOffTheListButNotOneInsideAnExcludedFolder)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString caches = window.mac().userLibrary(u"Caches"_s);
    // Excludes one item by its own path and the other through the folder around it. The last
    // argument adds paths, and the result tells whether the list could be stored.
    ASSERT_TRUE(Exclusions::change(excludedFile(config), {window.alphaSupport(), caches}, true).isUsable());
    // As the window takes the list when it comes to the front.
    window.model().setExcluded(Exclusions::read(excludedFile(config)).paths);
    window.click(u"Alpha"_s, AppRowDelegate::Hit::row);
    DetailSection *section = sectionOf(window, u"Alpha"_s);
    ASSERT_TRUE(section);
    // The lines arrive with the search for leftovers, so the wait is for at least two before
    // looking for the pair.
    ASSERT_TRUE(spinUntil([&] { return section->stayingLines().size() >= 2; }));

    StayingLine *support = nullptr;
    StayingLine *cache = nullptr;
    for (StayingLine *line : section->stayingLines()) {
        if (line->path() == window.alphaSupport())
            support = line;
        if (line->path() == window.alphaCache())
            cache = line;
    }
    ASSERT_TRUE(cache);
    // The cache's own path is not on the list, so there is nothing to take off for it alone. A
    // link here would promise what only freeing the whole folder can do.
    EXPECT_EQ(cache->includeLink(), nullptr) << "it stays with the excluded Caches folder";
    ASSERT_TRUE(support && support->includeLink());
    EXPECT_EQ(support->includeLink()->text(), u"Offer again"_s);
    support->includeLink()->setFocus(Qt::TabFocusReason);
    // Space on the focused link stands for a click, so the way back works by keyboard too.
    QTest::keyClick(support->includeLink(), Qt::Key_Space);

    // Just the support folder leaves the list; the entry for the Caches folder must survive the
    // change.
    ASSERT_TRUE(spinUntil([&] { return window.model().excludedPaths() == QStringList {caches}; }));
    EXPECT_EQ(Exclusions::read(excludedFile(config)).paths, QStringList {caches});
    EXPECT_EQ(window.view().notice(), u"Offering ~/Library/Application Support/Alpha again"_s);
    // The section is fetched again, and the item is back among the lines that can be ticked.
    EXPECT_TRUE(lineOf(sectionOf(window, u"Alpha"_s)->pathLines(), window.alphaSupport()));
}
