/*
 * Checks what the result screen says about a finished removal, in English and Korean, from reports
 * built by hand. The report and the byte count decide the headline, the Trash note and the card of
 * problem rows, while the home folder passed in is what paths are shortened against. Links are
 * clicked with a catcher in place that records the URLs, so the tests can compare where each one
 * leads.
 */
#include "Views/ResultView.h"

#include "Design/UxButton.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"
#include "Design/UxLinkButton.h"
#include "Design/UxMinorCardFrame.h"
#include "Language/Format.h"
#include "LanguageScope.h"
#include "UrlCatcher.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const auto home = u"/Users/ana"_s;

// For example, \"Gone\" gives /Applications/Gone.app with the identifier com.example.Gone.
AppIdentity app(const QString &name)
{
    return {.url = u"/Applications/"_s + name + u".app"_s, .bundleID = u"com.example."_s + name, .name = name};
}

// One removal outcome by its counts, with the headline expected in each language. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct HeadlineCase {
    const char *name;
    int trashed;
    int apps;
    QString english;
    QString korean;
};

// B stands for the formatted byte count.
const HeadlineCase headlineCases[] = {
    {"NothingMoved", 0, 0, u"Nothing was moved to the Trash"_s, u"휴지통으로 보낸 항목이 없습니다"_s},
    {"TwoAppsCountAppsNotItems", 12, 2, u"2 apps, B moved to the Trash."_s, u"앱 2개, B를 휴지통으로 보냈습니다."_s},
    {"OneApp", 1, 1, u"1 app, B moved to the Trash."_s, u"앱 1개, B를 휴지통으로 보냈습니다."_s},
    {"ThreeItems", 3, 0, u"3 items, B moved to the Trash."_s, u"파일 3개, B를 휴지통으로 보냈습니다."_s},
    {"OneItem", 1, 0, u"1 item, B moved to the Trash."_s, u"파일 1개, B를 휴지통으로 보냈습니다."_s},
};

class ResultHeadlineTest : public ::testing::TestWithParam<HeadlineCase>
{
};

TEST_P(ResultHeadlineTest, CountsAppsWhenAnAppWentAndItemsOtherwise)
{
    const HeadlineCase &headline = GetParam();
    // The paths are invented, as only their number matters. With 12 items and 2 apps the headline
    // must say 2 apps; with 3 items and no app it must say 3 items.
    RemovalReport report;
    for (int index = 0; index < headline.trashed; ++index)
        report.trashed.append(home + u"/Library/Caches/item"_s + QString::number(index));
    for (int index = 0; index < headline.apps; ++index)
        report.removedApps.append(app(u"App"_s + QString::number(index)));
    const qint64 bytes = 5'300'000;
    // Formatted once, outside either language scope, so the same size text is expected in both
    // languages.
    const QString size = Format::bytes(bytes);
    for (const Lang lang : {Lang::en, Lang::ko}) {
        const LanguageScope language(lang);
        const ResultView view(report, bytes, home);
        QString expected = lang == Lang::en ? headline.english : headline.korean;
        // Replaces every capital B, so the expected sentences must not contain another one.
        expected.replace(u'B', size);
        EXPECT_EQ(view.headline()->text(), expected);
        EXPECT_TRUE(view.headline()->font().bold());
        // The note tells the user to empty the Trash, which makes no sense when nothing was put
        // there.
        EXPECT_EQ(view.trashNote() != nullptr, headline.trashed > 0) << "the trash note only when something moved";
        if (view.trashNote()) {
            EXPECT_EQ(view.trashNote()->text(),
                lang == Lang::en ? u"Empty the Trash to free the space. You can also put things back from the Trash."_s
                                 : u"휴지통을 비우면 공간이 확보됩니다. 휴지통에서 되돌려 놓을 수도 있습니다."_s);
        }
        EXPECT_EQ(view.problems(), nullptr);
        EXPECT_TRUE(view.trellowLink());
        EXPECT_EQ(view.againButton()->text(), lang == Lang::en ? u"Remove more apps"_s : u"다른 앱 지우기"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, ResultHeadlineTest, ::testing::ValuesIn(headlineCases),
    [](const auto &info) { return std::string(info.param.name); });

// One problem row as the user sees it. The defaulted comparison lets whole lists be checked at
// once.
struct ShownRow {
    QString path;
    QString text;
    bool showInFinder;
    friend bool operator==(const ShownRow &, const ShownRow &) = default;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as ShownRow.
// Without it a failed comparison would print raw bytes.
void PrintTo(const ShownRow &row, std::ostream *out)
{
    *out << row.path.toStdString() << " | " << row.text.toStdString() << (row.showInFinder ? " | Finder" : "");
}

// What each problem row shows, top to bottom.
QList<ShownRow> shownRows(const ResultView &view)
{
    QList<ShownRow> rows;
    // The path label is the anchor: its parent is the row, and the reason and the link are looked
    // up from there. A row without a reason gives an empty text. The card must exist, so callers
    // use a report that has problems.
    for (const UxElidedLabel *path : view.problems()->findChildren<UxElidedLabel *>()) {
        const QWidget *row = path->parentWidget();
        const QList<UxLabel *> texts = row->findChildren<UxLabel *>();
        rows.append({path->fullText(), texts.isEmpty() ? QString() : texts.first()->text(),
            !row->findChildren<UxLinkButton *>().isEmpty()});
    }
    return rows;
}

// Two failures, whose reasons are ready-made texts, and four skips with a different reason each,
// which the view has to word itself. The skips are not given in path order, so a view that kept
// the given order would not pass the ordering test.
RemovalReport reportWithProblems()
{
    return {
        .trashed = {u"/Applications/Gone.app"_s},
        .failed = {{home + u"/Library/Caches/zeta"_s, u"The password prompt was cancelled"_s},
            {u"/Applications/Locked.app"_s, u"Finder could not move it"_s}},
        .skipped = {{home + u"/Library/Preferences/b.plist"_s, SkipReason::appNotRemoved()},
            {u"/Applications/Busy.app"_s, SkipReason::appRunning()},
            {home + u"/Library/Caches/a"_s, SkipReason::pluvoed()},
            {home + u"/Library/Logs/x"_s, SkipReason::rejected(SafetyRejection::symlinkEscapes)}},
        .removedApps = {app(u"Gone"_s)},
    };
}

TEST(ResultView, ListsFailedThenSkippedPathsEachGroupSorted)
{
    const LanguageScope language(Lang::en);
    const ResultView view(reportWithProblems(), 100, home);
    ASSERT_TRUE(view.problems());
    const UxFigLabel *label = view.problems()->findChild<UxFigLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), u"NOT MOVED"_s);
    // The groups are sorted separately. In one common sort Busy.app would come before Locked.app,
    // but it was skipped and so follows both failures. Only failed rows offer Finder.
    EXPECT_EQ(shownRows(view),
        (QList<ShownRow> {
            {u"/Applications/Locked.app"_s, u"Finder could not move it"_s, true},
            {u"~/Library/Caches/zeta"_s, u"The password prompt was cancelled"_s, true},
            {u"/Applications/Busy.app"_s, u"Skipped: the app is running"_s, false},
            {u"~/Library/Caches/a"_s, u"Already gone"_s, false},
            {u"~/Library/Logs/x"_s, u"Skipped by a safety rule"_s, false},
            {u"~/Library/Preferences/b.plist"_s, u"Left in place: the app itself was not moved"_s, false},
        }));
}

// On a screen taller than its content the card stays as tall as its rows need, with the same gap
// between each two rows, rather than spreading the spare height between them.
TEST(ResultView, TheNotMovedCardIsAsTallAsItsRowsWithEvenGaps)
{
    const LanguageScope language(Lang::en);
    ResultView view(reportWithProblems(), 100, home);
    // Much taller than six rows need, so spare height is there to be handed out wrongly.
    view.resize(1040, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    UxMinorCardFrame *card = view.problems();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->height(), card->heightForWidth(card->width()));
    QList<int> gaps;
    QWidget *previous = nullptr;
    for (const UxElidedLabel *path : card->findChildren<UxElidedLabel *>()) {
        QWidget *row = path->parentWidget();
        // bottom() is the last pixel row inside the widget, so each value is one more than the
        // real spacing. That does no harm, as the gaps are only compared with each other.
        if (previous)
            gaps.append(row->y() - previous->geometry().bottom());
        previous = row;
    }
    // Six rows have five gaps between them.
    ASSERT_EQ(gaps.size(), 5);
    EXPECT_EQ(gaps, QList<int>(5, gaps.first()));
}

TEST(ResultView, KoreanKeepsTheLabelAsWrittenAndSaysTheReasonsInKorean)
{
    const LanguageScope language(Lang::ko);
    const ResultView view(reportWithProblems(), 100, home);
    EXPECT_EQ(view.problems()->findChild<UxFigLabel *>()->text(), u"옮기지 못한 항목"_s);
    const QList<ShownRow> rows = shownRows(view);
    ASSERT_EQ(rows.size(), 6);
    // The check starts at the third row because the first two are failures, whose reasons are
    // shown as the report gives them. The skip reasons are worded by language.
    EXPECT_EQ(rows[2].text, u"앱이 실행 중이라 건너뛰었습니다"_s);
    EXPECT_EQ(rows[3].text, u"이미 없어진 항목입니다"_s);
    EXPECT_EQ(rows[4].text, u"안전 규칙에 걸려 건너뛰었습니다"_s);
    EXPECT_EQ(rows[5].text, u"앱을 옮기지 못해 그대로 두었습니다"_s);
    EXPECT_EQ(view.problems()->findChildren<UxLinkButton *>().first()->text(), u"Finder에서 보기"_s);
}

TEST(ResultView, ALongPathIsShortenedInTheMiddleWithTheFullPathAsItsTooltip)
{
    // The repeated part alone is 12 * 22 = 264 characters, far more than a window 700 pixels wide
    // can show.
    const QString deep
        = home + u"/Library/Application Support/"_s + QString(u"very-long-folder-name/"_s).repeated(12) + u"end.dat"_s;
    ResultView view({.failed = {{deep, u"No"_s}}}, 0, home);
    // The view needs a size and has to be shown first, since the label shortens its text to the
    // width it is given.
    view.resize(700, 500);
    view.show();
    const UxElidedLabel *path = view.problems()->findChild<UxElidedLabel *>();
    ASSERT_TRUE(path);
    // text() is the shortened form and has to fit the label. The checks below want both ends kept
    // and an ellipsis (U+2026) in it, while the tooltip gives the real path without the tilde.
    EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), path->width());
    EXPECT_TRUE(path->text().startsWith(u"~/Library/"_s));
    EXPECT_TRUE(path->text().endsWith(u"end.dat"_s));
    EXPECT_TRUE(path->text().contains(QChar(0x2026)));
    EXPECT_EQ(path->toolTip(), deep);
}

TEST(ResultView, ShowInFinderOpensTheFolderOfTheFailedItem)
{
    const UrlCatcher catcher({u"file"_s});
    const ResultView view(reportWithProblems(), 100, home);
    const QList<UxLinkButton *> reveal = view.problems()->findChildren<UxLinkButton *>();
    ASSERT_EQ(reveal.size(), 2);
    // The second link belongs to the zeta cache, as Locked.app sorts before it. The URL must be
    // the folder around the item, not the item itself.
    reveal[1]->click();
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), QUrl::fromLocalFile(home + u"/Library/Caches"_s));
}

TEST(ResultView, TheDiagnosisLinkFollowsTheLanguage)
{
    const UrlCatcher catcher({u"https"_s});
    for (const auto &[lang, text, path] :
        {std::tuple {Lang::en, u"See the free Trellow diagnosis →"_s, u"/en/trellow/"_s},
            std::tuple {Lang::ko, u"Trellow 무료 진단 보기 →"_s, u"/trellow/"_s}}) {
        const LanguageScope language(lang);
        // An empty report is enough here: the link does not depend on anything having been moved.
        const ResultView view({}, 0, home);
        EXPECT_EQ(view.trellowLink()->text(), text);
        view.trellowLink()->click();
        // One catcher serves both rounds, so the newest URL is the one from this click, and two
        // are expected after the loop.
        const QUrl opened = catcher.opened.last();
        EXPECT_EQ(opened.scheme(), u"https"_s);
        EXPECT_EQ(opened.path(), path);
        EXPECT_EQ(opened.query(), u"utm_source=pluvo&utm_medium=app"_s);
    }
    EXPECT_EQ(catcher.opened.size(), 2);
}

TEST(ResultView, RemoveMoreAppsAsksForTheListAgain)
{
    const ResultView view({}, 0, home);
    // The view only asks by signal; loading the list is left to whoever listens, and one click
    // must ask once.
    QSignalSpy again(&view, &ResultView::removeMoreApps);
    view.againButton()->click();
    EXPECT_EQ(again.size(), 1);
}

} // namespace
