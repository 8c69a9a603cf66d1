/*
 * Takes a ResultView through putting a removal back: built from a hand-made RemovalReport, given
 * its button by offerPutBack, clicked, then told the outcome through showPutBack. The paths are
 * plain strings and the tests hand in each PutBackReport themselves, so what is checked is how the
 * view turns reports into texts, rows and visible parts. The tests share journaledReport, in which
 * one of three trashed items has no known place in the Trash. A LanguageScope comes before the
 * views, because the expected sentences are literal English or Korean.
 */
#include "Design/UxButton.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxMinorCardFrame.h"
#include "LanguageScope.h"
#include "Views/ResultView.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const auto home = u"/Users/ana"_s;
const QString cache = home + u"/Library/Caches/com.example.app"_s;
const auto bundle = u"/Applications/Example.app"_s;
const QString prefs = home + u"/Library/Preferences/com.example.app.plist"_s;

// The preferences file is in trashed but has no placement, so one report mixes items whose place
// in the Trash is recorded with one whose place is not.
RemovalReport journaledReport()
{
    return {.trashed = {bundle, cache, prefs},
        .removedApps = {{.url = bundle, .bundleID = u"com.example.app"_s, .name = u"Example"_s}},
        .placements = {{bundle, {.path = u"/t/files/Example.app"_s, .infoPath = u"/t/info/Example.app.trashinfo"_s}},
            {cache, {.path = u"/t/files/com.example.app"_s, .infoPath = u"/t/info/com.example.app.trashinfo"_s}}}};
}

// Pairs each path with the first UxLabel under the same parent, which holds the reason. fullText
// is read because the drawn text may be shortened to fit. A path whose parent has no UxLabel would
// break first(). Rows keep the order of findChildren, so comparing the list checks order as well
// as content.
QList<std::pair<QString, QString>> shownRows(const UxMinorCardFrame *card)
{
    QList<std::pair<QString, QString>> rows;
    for (const UxElidedLabel *path : card->findChildren<UxElidedLabel *>())
        rows.append({path->fullText(), path->parentWidget()->findChildren<UxLabel *>().first()->text()});
    return rows;
}

TEST(ResultViewPutBack, IsOfferedOnlyForARemovalWithItemsInKnownPlaces)
{
    for (const Lang lang : {Lang::en, Lang::ko}) {
        const LanguageScope language(lang);
        ResultView view(journaledReport(), 100, home);
        EXPECT_EQ(view.putBackButton(), nullptr) << "not without a journal";
        // Building the view offers nothing, even from a report with placements: the button exists
        // only after this call.
        view.offerPutBack();
        ASSERT_TRUE(view.putBackButton());
        EXPECT_EQ(view.putBackButton()->text(), lang == Lang::en ? u"Put back"_s : u"되돌리기"_s);
        EXPECT_EQ(view.putBackButton()->style(), UxButton::Style::secondary);
    }
    // Finder moved everything and did not say where: nothing to offer.
    ResultView finderOnly({.trashed = {bundle}}, 100, home);
    // The same call on a report without placements has to decide by itself that there is nothing
    // to offer.
    finderOnly.offerPutBack();
    EXPECT_EQ(finderOnly.putBackButton(), nullptr);
}

TEST(ResultViewPutBack, AsksOnceAndThenShowsWhatCameBackAndWhatDidNot)
{
    const LanguageScope language(Lang::en);
    ResultView view(journaledReport(), 100, home);
    view.offerPutBack();
    // Attached before the clicks, since a spy counts only what is emitted after it is made. Two
    // clicks must give one signal, or the same items would be asked for twice.
    QSignalSpy asked(&view, &ResultView::putBackRequested);
    view.putBackButton()->click();
    view.putBackButton()->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(view.putBackButton()->text(), u"Putting back…"_s);
    EXPECT_FALSE(view.againButton()->isEnabled()) << "loading the list now would lose the outcome";

    // The unlocated preferences file is written first here, yet the rows below expect the bundle
    // first, so the order given is not the order shown. One path in putBack gives the headline its
    // singular "1 item".
    view.showPutBack({.kind = PutBackReport::Case::done,
        .journal = u"/j.json"_s,
        .putBack = {cache},
        .notPutBack = {{prefs, PutBackProblem::placeUnknown()}, {bundle, PutBackProblem::placeTaken()}}});

    EXPECT_EQ(view.putBackButton(), nullptr);
    ASSERT_TRUE(view.putBackHeadline());
    EXPECT_EQ(view.putBackHeadline()->text(), u"1 item put back in place."_s);
    ASSERT_TRUE(view.putBackProblems());
    EXPECT_EQ(view.putBackProblems()->findChild<UxFigLabel *>()->text(), u"NOT PUT BACK"_s);
    // The home folder passed to the constructor is shortened to ~, so
    // /Users/ana/Library/Preferences/… is shown as ~/Library/Preferences/…, while the bundle
    // outside it keeps its whole path.
    EXPECT_EQ(shownRows(view.putBackProblems()),
        (QList<std::pair<QString, QString>> {{bundle, u"Left in the Trash: something else is at its place now"_s},
            {u"~/Library/Preferences/com.example.app.plist"_s,
                u"Finder did not say where in the Trash it went; put it back from the Trash"_s}}));
    EXPECT_FALSE(view.trashNote()->isHidden()) << "something is still in the Trash";
    EXPECT_TRUE(view.againButton()->isEnabled());
    EXPECT_TRUE(view.headline()->isHidden()) << "the removal's sentence no longer holds";

    // Read in the order drawn: the new headline before the cards under it.
    view.resize(800, 900);
    // Shown at a fixed size so that the layout places the children; without that their y() would
    // say nothing about the order drawn.
    view.show();
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(view.putBackHeadline()->parentWidget());
    ASSERT_TRUE(reader);
    // indexOfChild gives -1 for a stranger. Without this check the loop below could pass on
    // children that do not include the headline.
    EXPECT_GE(reader->indexOfChild(QAccessible::queryAccessibleInterface(view.putBackHeadline())), 0);
    int lastTop = -1;
    for (int i = 0; i < reader->childCount(); ++i) {
        auto *child = qobject_cast<QWidget *>(reader->child(i)->object());
        // Hidden widgets, such as the removal's own headline, are not drawn and must not count in
        // the order.
        if (!child || child->isHidden())
            continue;
        // Equal tops pass, so widgets side by side are allowed, and the start at -1 lets a first
        // child at 0 pass.
        EXPECT_GE(child->y(), lastTop) << "child " << i << " is read before what is drawn above it";
        lastTop = child->y();
    }
}

TEST(ResultViewPutBack, SaysWhenEverythingCameBackOrNothingWasDone)
{
    const LanguageScope language(Lang::ko);
    ResultView all(journaledReport(), 100, home);
    all.offerPutBack();
    // The preferences file is in neither list of this report, and still no problem card appears:
    // the view goes by what the put-back report says, not by the three items once trashed.
    all.showPutBack({.kind = PutBackReport::Case::done, .putBack = {cache, bundle}});
    EXPECT_EQ(all.putBackHeadline()->text(), u"항목 2개를 제자리로 되돌렸습니다."_s);
    EXPECT_EQ(all.putBackProblems(), nullptr);
    EXPECT_TRUE(all.trashNote()->isHidden()) << "nothing left in the Trash to empty";

    ResultView again(journaledReport(), 100, home);
    // No offerPutBack came first, so the outcome must also show on a view that never had the
    // button.
    again.showPutBack({.kind = PutBackReport::Case::alreadyDone});
    EXPECT_EQ(again.putBackHeadline()->text(), u"이미 되돌린 삭제입니다. 아무것도 옮기지 않았습니다"_s);
    EXPECT_FALSE(again.trashNote()->isHidden());
}

// Putting back does not start again what the removal stopped, and says so only when it stopped something.
TEST(ResultViewPutBack, SaysItRestartsNothingThatWasStopped)
{
    const LanguageScope language(Lang::en);
    // Looks through every UxLabel, hidden ones included, and matches only the start of the
    // sentence.
    const auto says = [](const ResultView &view) {
        const QList<UxLabel *> labels = view.findChildren<UxLabel *>();
        return std::any_of(labels.cbegin(), labels.cend(),
            [](const UxLabel *label) { return label->text().startsWith(u"Putting back restarts nothing"_s); });
    };
    RemovalReport stopped = journaledReport();
    stopped.stoppedJobs = {home + u"/Library/LaunchAgents/com.example.app.agent.plist"_s};
    // The two reports differ only in stoppedJobs, so nothing else can account for the sentence
    // being there or not.
    for (const auto &[report, expected] : {std::pair {stopped, true}, std::pair {journaledReport(), false}}) {
        ResultView view(report, 100, home);
        view.offerPutBack();
        EXPECT_FALSE(says(view)) << "not before putting back";
        view.showPutBack({.kind = PutBackReport::Case::done, .putBack = {cache, bundle}});
        EXPECT_EQ(says(view), expected);
        if (!expected)
            continue;
        // Read, as drawn, right after the line that says what the removal stopped.
        const QObjectList order = view.stoppedNote()->parentWidget()->children();
        // The order in the parent's child list stands for the reading order. The check on next
        // keeps at() in range should the note be the last child.
        const auto next = order.indexOf(view.stoppedNote()) + 1;
        ASSERT_LT(next, order.size());
        const auto *after = qobject_cast<const UxLabel *>(order.at(next));
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->text().startsWith(u"Putting back restarts nothing"_s));
    }
}

} // namespace
