/*
 * Checks what the user is told about files that stay and background processes that stop: in the
 * result view after a removal, and beforehand in the confirmation and the sheet for trashed apps.
 * Reports, plans and rows are made by hand with invented paths, so nothing has to exist on disk.
 * reportLeaving() is the report most of the result tests start from, and rowOf() finds a line of
 * the card by its path. The last test shows the view, because its many lines are added while the
 * event loop runs.
 */
#include "Views/LeftBehindSection.h"

#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "LanguageScope.h"
#include "Records/AppRow.h"
#include "Views/ConfirmSheet.h"
#include "Views/ResultView.h"
#include "Views/TrashedAppsSheet.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const auto home = u"/Users/ana"_s;
// The bundle's path does double duty: it is the item that moves, and the key under which a report
// files what the app left behind.
const AppIdentity example {
    .url = u"/Applications/Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s};

// One removed app with three items left, each for a different reason. The agent's file is on
// purpose both trashed and left behind: the file has moved, but its job is still listed by the
// system. The third field of an item names the other app and is filled only for the shared one.
RemovalReport reportLeaving()
{
    RemovalReport report;
    report.trashed = {example.url, home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s};
    report.removedApps = {example};
    report.leftBehind = {{example.url,
        {{u"/Library/Application Support/Example"_s, LeftBehindItem::Reason::needsAdministrator, {}},
            {home + u"/Library/Group Containers/TEAM.shared"_s, LeftBehindItem::Reason::shared, u"Other"_s},
            {home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s, LeftBehindItem::Reason::stillListed, {}}}}};
    return report;
}

// findChild() matches object names, so this relies on each line's widget carrying its full path as
// its name. It gives null for a line that has not been added yet.
QWidget *rowOf(const QWidget &card, const QString &path)
{
    return card.findChild<QWidget *>(path);
}

} // namespace

TEST(LeftBehindSection, EachLineSaysWhyAndWhatToDoAndRevealsWhatIsInPlace)
{
    const LanguageScope language(Lang::en);
    const ResultView view(reportLeaving(), 100, home);
    const UxMinorCardFrame *card = view.leftBehind();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->findChild<UxFigLabel *>()->text(), u"LEFT BEHIND"_s);

    const QWidget *system = rowOf(*card, u"/Library/Application Support/Example"_s);
    ASSERT_TRUE(system);
    // The reason is read from the accessible name, so these checks cover what a screen reader says
    // about the line.
    EXPECT_TRUE(system->accessibleName().contains(u"needs an administrator"_s));
    EXPECT_TRUE(system->findChild<UxLinkButton *>()) << "Show in Finder";

    const QWidget *shared = rowOf(*card, home + u"/Library/Group Containers/TEAM.shared"_s);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->accessibleName().contains(u"Shared with Other"_s));

    const QWidget *job = rowOf(*card, home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s);
    ASSERT_TRUE(job);
    EXPECT_TRUE(job->accessibleName().contains(u"Login Items & Extensions"_s));
    EXPECT_FALSE(job->findChild<UxLinkButton *>()) << "it is in the Trash, not where it was";
}

TEST(LeftBehindSection, KoreanSaysItInKoreanAndNothingLeftHasNoCard)
{
    const LanguageScope language(Lang::ko);
    const ResultView view(reportLeaving(), 100, home);
    ASSERT_TRUE(view.leftBehind());
    EXPECT_EQ(view.leftBehind()->findChild<UxFigLabel *>()->text(), u"남겨 둔 항목"_s);

    RemovalReport clean = reportLeaving();
    clean.leftBehind.clear();
    // Only the left-behind items were cleared; the report still has a removed app and trashed
    // files, so the missing card is due to the empty list alone. The unnamed view lives to the end
    // of this statement, long enough to test the pointer.
    EXPECT_FALSE(ResultView(clean, 100, home).leftBehind());
}

TEST(LeftBehindSection, TheConfirmationSaysHelpersEndOnlyWhenAnAppMovesAndJobsStopWhenTheirFileMoves)
{
    const LanguageScope language(Lang::en);
    const AppRow row {.app = example};
    RemovalPlan withApp;
    // The path equals the app's own url, which is what makes this plan move the app and brings up
    // the line about helper processes.
    withApp.add(row, {example.url});
    ASSERT_TRUE(ConfirmSheet(withApp).stops());
    EXPECT_TRUE(ConfirmSheet(withApp).stops()->text().startsWith(u"Helper processes"_s));

    RemovalPlan leftoversOnly;
    leftoversOnly.add(row, {home + u"/Library/Caches/com.example.app"_s});
    // A cache folder is neither a bundle nor a job's file, so nothing stops and the sheet has no
    // such line at all.
    EXPECT_FALSE(ConfirmSheet(leftoversOnly).stops());

    // Leftovers of a removed app, or a reset, that take an agent's file stop its job too.
    RemovalPlan withJob;
    withJob.add(row,
        {home + u"/Library/Caches/com.example.app"_s, home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s});
    ASSERT_TRUE(ConfirmSheet(withJob).stops());
    // The whole text is compared: without the bundle in the plan, helper processes must not be
    // mentioned.
    EXPECT_EQ(ConfirmSheet(withJob).stops()->text(), u"The background jobs that move are stopped."_s);
}

// Leftovers of an app in the Trash move without a bundle: the sheet says that a moved job stops
// when it offers one.
TEST(LeftBehindSection, TheTrashSheetSaysMovedJobsStopWhenItOffersOne)
{
    const LanguageScope language(Lang::en);
    const QString agent = home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s;
    const QString cache = home + u"/Library/Caches/com.example.app"_s;
    // The scan is optional in a row, so it is given an empty one first; only then may items be
    // added through the arrow. Each path becomes a leftover with an exact match.
    const auto rowWith = [](const QStringList &paths) {
        AppRow row {.app = example, .scan = LeftoverScan {}};
        for (const QString &path : paths)
            row.scan->items.append({path, LeftoverKind::exact(), {}});
        return row;
    };
    const TrashedAppsSheet withJob({rowWith({cache, agent})}, home);
    ASSERT_TRUE(withJob.stops());
    EXPECT_EQ(withJob.stops()->text(), u"The background jobs that move are stopped."_s);
    // The line also ends the sheet's accessible description, so it is heard and not only seen.
    EXPECT_TRUE(withJob.accessibleDescription().endsWith(withJob.stops()->text()));
    EXPECT_FALSE(TrashedAppsSheet({rowWith({cache})}, home).stops());
}

// What was running and stopped is said once, counted, in both languages; nothing stopped says nothing.
TEST(LeftBehindSection, TheResultSaysWhatItStopped)
{
    // Helpers and jobs are added up into one number: one ended helper and one stopped job make 2.
    // Clearing the helpers leaves 0 + 1 = 1 and the English singular, and clearing the jobs as
    // well removes the note.
    RemovalReport report = reportLeaving();
    report.endedHelpers = {example.url + u"/Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper"_s};
    report.stoppedJobs = {home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s};
    const struct {
        Lang lang;
        QString text;
    } cases[] {
        {Lang::en, u"Stopped 2 background processes of the removed apps."_s},
        {Lang::ko, u"지운 앱의 백그라운드 프로세스 2개를 멈췄습니다."_s},
    };
    for (const auto &c : cases) {
        const LanguageScope language(c.lang);
        const ResultView view(report, 100, home);
        ASSERT_TRUE(view.stoppedNote());
        EXPECT_EQ(view.stoppedNote()->text(), c.text);
    }
    const LanguageScope language(Lang::en);
    report.endedHelpers.clear();
    EXPECT_EQ(
        ResultView(report, 100, home).stoppedNote()->text(), u"Stopped 1 background process of the removed apps."_s);
    report.stoppedJobs.clear();
    EXPECT_FALSE(ResultView(report, 100, home).stoppedNote());
}

TEST(LeftBehindSection, GoesOnceEverythingIsPutBackAndStaysWhileSomethingIsStillInTheTrash)
{
    const LanguageScope language(Lang::en);
    const QString agent = home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s;
    // These are the two paths that reportLeaving() lists as trashed, so nothing remains in the
    // Trash. In the second report the agent's file could not go back because its place was taken,
    // so one item remains.
    const PutBackReport whole {.kind = PutBackReport::Case::done, .putBack = {example.url, agent}};
    PutBackReport partly = whole;
    partly.putBack = {example.url};
    partly.notPutBack = {{agent, PutBackProblem::placeTaken()}};
    for (const auto &[putBack, stays] : {std::pair {whole, false}, std::pair {partly, true}}) {
        ResultView view(reportLeaving(), 100, home);
        // The view is taken through the order of real use: the offer to put back first, then its
        // outcome.
        view.offerPutBack();
        view.showPutBack(putBack);
        ASSERT_TRUE(view.leftBehind());
        // The card is hidden, not deleted, so the pointer stays valid in both cases. isHidden()
        // reads the widget's own flag; isVisible() would be false for both here, since the view
        // itself is never shown.
        EXPECT_EQ(!view.leftBehind()->isHidden(), stays);
    }
}

// A removal of many apps leaves hundreds of lines: they follow a few per turn of the event loop,
// in order, and the keyboard still meets their links in that order before the buttons below.
TEST(LeftBehindSection, ManyLinesArriveInOrderAndKeepTheTabOrder)
{
    const LanguageScope language(Lang::en);
    RemovalReport report;
    QStringList paths;
    // Sixty apps with two items each give 120 lines, too many for the first turn. The numbers in
    // the paths have two digits so that sorting by text keeps the order of counting: App02 comes
    // before App10, where App2 would come after it.
    for (int app = 0; app < 60; ++app) {
        const AppIdentity removed {.url = u"/Applications/App%1.app"_s.arg(app, 2, 10, QChar(u'0')),
            .bundleID = u"com.example.app%1"_s.arg(app),
            .name = u"App %1"_s.arg(app)};
        report.removedApps.append(removed);
        QList<LeftBehindItem> items;
        for (int item = 0; item < 2; ++item) {
            paths.append(u"/Library/Application Support/App%1-%2"_s.arg(app, 2, 10, QChar(u'0')).arg(item));
            items.append({paths.last(), LeftBehindItem::Reason::needsAdministrator, {}});
        }
        report.leftBehind.insert(removed.url, items);
    }
    ResultView view(report, 100, home);
    view.resize(700, 500);
    view.show();
    const UxMinorCardFrame *card = view.leftBehind();
    ASSERT_TRUE(card);
    // No event has been handled since show(), so only the lines made at once can be there.
    EXPECT_FALSE(rowOf(*card, paths.last())) << "the last lines come on later turns";
    // Lines arrive in order, so once the last one is there the others should be too; the loop
    // below still checks each of them.
    ASSERT_TRUE(spinUntil([&] { return rowOf(*card, paths.last()) != nullptr; }));

    QList<QWidget *> expected;
    for (const QString &path : std::as_const(paths)) {
        QWidget *row = rowOf(*card, path);
        ASSERT_TRUE(row) << path.toStdString();
        // Every item here needs an administrator and is still in its place, so each line has a
        // link to show it.
        expected.append(row->findChild<UxLinkButton *>());
    }
    expected.append(view.trellowLink());
    expected.append(view.againButton());
    QList<QWidget *> tabbed;
    // The focus chain is a ring. The walk starts just before the first link and ends when it comes
    // round again or has met as many widgets as expected, so a missing link cannot make it run
    // forever.
    QWidget *start = expected.first()->previousInFocusChain();
    for (QWidget *next = start->nextInFocusChain(); next != start && tabbed.size() < expected.size();
         next = next->nextInFocusChain()) {
        // Widgets are gathered in the order Tab meets them, leaving out those that Tab skips.
        // Other focusable widgets of the view may come before the first link, while the list is
        // still empty, but one met after it breaks the run of links and buttons and is reported by
        // class.
        if ((next->focusPolicy() & Qt::TabFocus) && expected.contains(next))
            tabbed.append(next);
        else if ((next->focusPolicy() & Qt::TabFocus) && view.isAncestorOf(next) && !tabbed.isEmpty())
            ADD_FAILURE() << "a focusable widget between the links: " << next->metaObject()->className();
    }
    // Comparing the lists finds a missing widget as well as a wrong order, such as lines added
    // late that ended up behind the buttons.
    EXPECT_EQ(tabbed, expected);
}
