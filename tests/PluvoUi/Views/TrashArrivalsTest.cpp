/*
 * Moves bundles into the Trash folder of a WindowHarness with a plain rename and checks which of
 * them bring a TrashedAppsSheet, what it offers and what confirming it moves. The window notices
 * arrivals in its own time, so the tests wait with spinUntil. Where an arrival should bring
 * nothing, Gamma is trashed after it: once Gamma's sheet is up, the missing name means something,
 * which waiting for no sheet would not. The last test builds the sheet directly from an AppRow
 * instead.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Platform/RemovalJournal.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/ResultView.h"
#include "Views/StayingLine.h"
#include "Views/TrashedAppsSheet.h"
#include "WindowHarness.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the sheet's own order, so comparing with a literal list checks the order too.
QStringList names(const TrashedAppsSheet &sheet)
{
    QStringList result;
    for (const AppRow &row : sheet.rows())
        result.append(row.app.name);
    return result;
}

// Covers only the lines with a tick box. Items that cannot move are in stayingLines and do not
// appear here.
QStringList paths(const TrashedAppsSheet &sheet)
{
    QStringList result;
    for (const PathLine *line : sheet.pathLines())
        result.append(line->path());
    return result;
}

} // namespace

TEST(TrashArrivals, ABundleRenamedIntoTheTrashBringsASheetThatMovesTheTickedItems)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s));

    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    TrashedAppsSheet &sheet = *window.view().trashedSheet();
    EXPECT_EQ(names(sheet), QStringList {u"Alpha"_s});
    EXPECT_TRUE(sheet.headline()->text().contains(u"Alpha"_s));
    const QString preferences = window.mac().userLibrary(u"Preferences/com.example.alpha.plist"_s);
    // Grouped as the detail pane groups them, the related item last; the system item cannot move
    // and is not offered.
    EXPECT_EQ(paths(sheet),
        (QStringList {
            window.alphaCache(), preferences, window.alphaContainer(), window.alphaSupport(), window.alphaRelated()}));
    // Five lines are offered but the text counts 4, since the related item starts unticked.
    EXPECT_TRUE(TrashedAppsSheet::leftText(sheet.rows().first()).startsWith(u"4 items, "_s));

    // The starting state of each line is checked before the click changes it. With the support
    // folder then unticked and the related item never ticked, three of the five are left to move.
    for (PathLine *line : sheet.pathLines()) {
        EXPECT_EQ(line->checkBox()->isChecked(), line->path() != window.alphaRelated()) << "found items are ticked";
        if (line->path() == window.alphaSupport())
            line->checkBox()->click();
    }
    QTest::mouseClick(sheet.confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return window.view().resultView() != nullptr; }, 15000));

    // Written in sorted path order, because it is compared as it stands with the keys of trashed()
    // and with the sorted journal paths. Alpha's bundle is not in it: the test's rename put it in
    // the Trash, not this removal.
    const QStringList moved {window.alphaCache(), window.alphaContainer(), preferences};
    EXPECT_EQ(window.trash().trashed().keys(), moved);
    EXPECT_TRUE(QFileInfo::exists(window.alphaSupport()));
    ASSERT_TRUE(window.model().phase().journal);
    // Read back from the file that the phase names. The removal is optional, so the assert below
    // has to come before its items are used.
    const std::optional<JournaledRemoval> journal = RemovalJournal::read(*window.model().phase().journal).removal;
    ASSERT_TRUE(journal);
    QStringList journaled;
    for (const JournalEntry &entry : journal->items)
        journaled.append(entry.path);
    journaled.sort();
    EXPECT_EQ(journaled, moved);
    EXPECT_EQ(window.view().trashedSheet(), nullptr) << "our own moves into the Trash bring no sheet";

    // The app is not in the list, yet the result tells what of it stayed and why.
    const QMap<QString, QList<LeftBehindItem>> left = window.model().phase().report.leftBehind;
    // The key is the bundle's place in the Trash, not the one it came from. The canonical path is
    // compared because a temporary folder may be reached through a link, as /var is on macOS.
    ASSERT_EQ(left.keys(), QStringList {QFileInfo(files + u"/Alpha.app"_s).canonicalFilePath()});
    QMap<QString, LeftBehindItem::Reason> reasons;
    for (const LeftBehindItem &item : left.first())
        reasons.insert(item.path, item.reason);
    // The support folder was offered and declined, so its reason differs from that of the system
    // item, which could not be chosen at all.
    EXPECT_EQ(reasons.value(window.alphaSupport()), LeftBehindItem::Reason::unticked);
    EXPECT_EQ(reasons.values().count(LeftBehindItem::Reason::needsAdministrator), 1) << "the system item";
    ASSERT_TRUE(window.view().resultView());
    EXPECT_TRUE(window.view().resultView()->leftBehind());
}

TEST(TrashArrivals, ArrivalsTogetherMakeOneSheetAndAnUpdatersReplacementIsLeftAlone)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));

    // An updater moves the old copy to the Trash and puts the new one in its place.
    ASSERT_TRUE(QDir().rename(window.bundle(u"Beta"_s), files + u"/Beta.app"_s));
    // Nothing waits between the renames and this write, so the new Beta is in place before the
    // test next lets the window catch up.
    window.mac().app(u"/Applications/Beta.app"_s).id(u"com.example.beta"_s).write();
    ASSERT_TRUE(QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Gamma"_s), files + u"/Gamma.app"_s));

    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    TrashedAppsSheet &sheet = *window.view().trashedSheet();
    EXPECT_EQ(names(sheet), (QStringList {u"Alpha"_s, u"Gamma"_s}));
    // Three bundles arrived but the count is 2, as Beta is installed again under the same
    // identifier.
    EXPECT_TRUE(sheet.headline()->text().startsWith(u"2 apps"_s)) << sheet.headline()->text().toStdString();

    // Keeping the items closes the sheet at once, moves nothing more and leaves the phase at
    // ready, so trashed() must equal this earlier copy.
    const auto before = window.trash().trashed();
    QTest::mouseClick(sheet.keepButton(), Qt::LeftButton);
    EXPECT_EQ(window.view().trashedSheet(), nullptr);
    EXPECT_EQ(window.trash().trashed(), before);
    EXPECT_EQ(window.model().phase().kind, AppListPhase::Case::ready);
}

// A link put in the Trash stands for the bundle it points at, which is not in the Trash: that
// bundle's files are no one's leftovers, whatever the link is named.
TEST(TrashArrivals, ALinkInTheTrashBringsNothingOfTheBundleItPointsAt)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString delta
        = window.mac().app(u"/Users/Shared/Downloads/Delta.app"_s).id(u"com.example.delta"_s).name(u"Delta"_s).write();
    // Gives Delta something to leave behind. Without this folder, a link that was wrongly followed
    // might have nothing to offer and go unseen.
    window.mac().userFolder(u"Caches"_s, u"com.example.delta"_s, 8192, 1);
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));

    ASSERT_TRUE(QFile::link(delta, files + u"/Delta.app"_s));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Gamma"_s), files + u"/Gamma.app"_s));

    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    EXPECT_EQ(names(*window.view().trashedSheet()), QStringList {u"Gamma"_s});
}

// An updater that installs the new version under a new name: the list was read again with both
// copies in place, then the old one went to the Trash. The identifier is still installed, so
// nothing the old copy had is offered, not even what only it had (a login item the new version
// dropped), which no other app's row would hold back.
TEST(TrashArrivals, AnUpdatersOldCopyUnderAnotherNameBringsNothing)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // Writes Beta again with a login item whose identifier is not the app's own, and the next
    // statement gives that identifier a cache. Beta 2 is written without the login item, so only
    // the old copy has a tie to that folder.
    window.mac()
        .app(u"/Applications/Beta.app"_s)
        .id(u"com.example.beta"_s)
        .loginItem(u"BetaAgent"_s, u"com.betaworks.agent"_s)
        .write();
    window.mac().userFolder(u"Caches"_s, u"com.betaworks.agent"_s, 8192, 1);
    window.mac().app(u"/Applications/Beta 2.app"_s).id(u"com.example.beta"_s).write();
    // The list has to hold both copies before the old one goes, which is what sets this case apart
    // from a replacement under the same name. The check on shownApps makes sure that it does.
    window.model().load();
    ASSERT_TRUE(window.waitUntilReady());
    ASSERT_TRUE(window.shownApps().contains(u"Beta 2"_s));
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));

    ASSERT_TRUE(QDir().rename(window.bundle(u"Beta"_s), files + u"/Beta.app"_s));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Gamma"_s), files + u"/Gamma.app"_s));

    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    EXPECT_EQ(names(*window.view().trashedSheet()), QStringList {u"Gamma"_s});
}

// The sheet counts what will move, shows what stays and the related items to opt in to, and
// waits, saying so, while the list loads.
TEST(TrashArrivals, TheSheetCountsTheTickedItemsShowsWhatStaysAndWaitsWhileTheListLoads)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));
    ASSERT_TRUE(QDir().rename(window.bundle(u"Alpha"_s), files + u"/Alpha.app"_s));
    ASSERT_TRUE(spinUntil([&] { return window.view().trashedSheet() != nullptr; }, 15000));
    TrashedAppsSheet &sheet = *window.view().trashedSheet();
    // Finds the first label with " item" in it, which is the line with the count. It is looked up
    // again at each call because ticks change the text, and with no such label the empty string
    // fails the startsWith checks.
    const auto countLine = [&] {
        for (const UxLabel *label : sheet.findChildren<UxLabel *>()) {
            if (label->text().contains(u" item"_s))
                return label->text();
        }
        return QString();
    };
    EXPECT_TRUE(countLine().startsWith(u"4 items, "_s));
    EXPECT_EQ(sheet.stayingLines().size(), 1) << "the system item stays, and says why";
    EXPECT_EQ(sheet.stayingLines().first()->path(), window.alphaSystemItem());
    // Null for a path without a tick box line, as a system item would be.
    const auto lineOf = [&](const QString &path) -> PathLine * {
        for (PathLine *line : sheet.pathLines()) {
            if (line->path() == path)
                return line;
        }
        return nullptr;
    };
    PathLine *related = lineOf(window.alphaRelated());
    ASSERT_TRUE(related) << "the related item can be opted in to";
    EXPECT_FALSE(related->checkBox()->isChecked());
    // The count goes from 4 to 3 with the cache unticked, and back to 4 once the related item is
    // ticked below.
    lineOf(window.alphaCache())->checkBox()->click();
    EXPECT_TRUE(countLine().startsWith(u"3 items, "_s)) << countLine().toStdString();
    related->checkBox()->click();
    EXPECT_TRUE(countLine().startsWith(u"4 items, "_s));
    ASSERT_TRUE(sheet.plan());
    // The count is 4 as at the start but of different items, so only the plan shows that the tick
    // and the untick each reached the right path.
    const QStringList planned = sheet.plan()->requests.first().paths;
    EXPECT_TRUE(planned.contains(window.alphaRelated()));
    EXPECT_FALSE(planned.contains(window.alphaCache()));

    window.view().startAgain();
    // The list is loading as soon as startAgain returns, which lets the next lines see the sheet
    // waiting. The same sheet object is used throughout, so it has to outlive the reload.
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::loading);
    EXPECT_FALSE(sheet.confirmButton()->isEnabled()) << "while the list loads";
    EXPECT_TRUE(sheet.waitNote()->isVisible());
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    EXPECT_FALSE(sheet.waitNote()->isVisible());
}

// An app's related items are offered in the sheet as in the detail pane: unticked until ticked.
TEST(TrashArrivals, TheSheetOffersRelatedItemsUntickedAndATickAddsThemToWhatMoves)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString alpha = window.bundle(u"Alpha"_s);
    // A row can be in the list before its scan is there, and the sheet takes its items from the
    // scan, so the test waits for both.
    ASSERT_TRUE(spinUntil([&] {
        const auto rows = window.model().rows();
        return std::any_of(
            rows.cbegin(), rows.cend(), [&](const AppRow &row) { return row.id() == alpha && row.scan; });
    }));
    AppRow row;
    for (const AppRow &each : window.model().rows()) {
        if (each.id() == alpha)
            row = each;
    }
    ASSERT_FALSE(row.scan->related.isEmpty());
    // Alpha is still in its place here. The sheet takes every row it is given as a bundle already
    // in the Trash, which is why the plan checked at the end leaves the bundle out.
    TrashedAppsSheet sheet({row}, window.mac().home());
    PathLine *related = nullptr;
    for (PathLine *line : sheet.pathLines()) {
        if (line->path() == window.alphaRelated())
            related = line;
    }
    ASSERT_TRUE(related);
    EXPECT_FALSE(related->checkBox()->isChecked());
    // leftText is worked out from the sheet's own rows, so it is asked again after the click: the
    // tick changes those rows and not the copy made above.
    const QString before = TrashedAppsSheet::leftText(sheet.rows().first());
    EXPECT_FALSE(sheet.plan()->requests.first().paths.contains(window.alphaRelated()));
    related->checkBox()->click();
    EXPECT_NE(TrashedAppsSheet::leftText(sheet.rows().first()), before);
    // Once ticked, the related item comes after the found ones in the request, in the same order
    // as the lines show them.
    EXPECT_EQ(sheet.plan()->requests.first().paths.last(), window.alphaRelated());
    EXPECT_FALSE(sheet.plan()->requests.first().paths.contains(alpha)) << "the bundle is in the Trash already";
}
