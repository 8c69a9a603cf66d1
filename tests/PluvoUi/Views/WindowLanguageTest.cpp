/*
 * Opens the window once per language and compares the texts of its search field, filter bar,
 * detail pane and list with a table of expected strings. The table at the end supplies one entry
 * per language, and each entry runs as its own test. Texts of the full list are read first; then a
 * search that finds nothing brings up the text of the empty list.
 */
#include "CoroTest.h"
#include "Printers.h"
#include "Views/AppListItemModel.h"
#include "Views/AppListView.h"
#include "Views/DetailView.h"
#include "Views/FilterBar.h"
#include "Views/SegmentButton.h"
#include "WindowHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The table below fills these by position, so a moved or added field must change in both entries;
// swapped strings would still compile.
struct Texts {
    Lang lang;
    QString placeholder;
    QString all;
    QString unused;
    QString detailHint;
    QString dragHint;
    QString noMatch;
    QString running;
};

class WindowLanguage : public ::testing::TestWithParam<Texts>
{
};

} // namespace

TEST_P(WindowLanguage, ViewsSpeakTheChosenLanguage)
{
    const Texts &expected = GetParam();
    WindowHarness window(expected.lang);
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_EQ(window.view().searchField()->placeholderText(), expected.placeholder);
    EXPECT_EQ(window.list().filterBar()->allSegment()->text(), expected.all);
    EXPECT_EQ(window.list().filterBar()->unusedSegment()->text(), expected.unused);
    EXPECT_EQ(window.detail().hintText(), expected.detailHint);
    EXPECT_EQ(AppListItemModel::hintText(), expected.dragHint);
    EXPECT_EQ(window.row(u"Runner"_s).data(AppListItemModel::statusRole).toString(), expected.running);

    // This comes after the row lookup above because the typed text filters the list down to
    // nothing.
    QTest::keyClicks(window.view().searchField(), u"zzz"_s);
    EXPECT_EQ(window.list().emptyText(), expected.noMatch);
    // The title is the same in both languages.
    EXPECT_EQ(window.view().findChild<QLabel *>(u"title"_s)->text(), u"Trellow Pluvo"_s);
}

// The last argument names the tests by language. Test names must be unique, so a third language
// needs its own branch here, or it would be called "ko" too.
INSTANTIATE_TEST_SUITE_P(Languages, WindowLanguage,
    ::testing::Values(
        Texts {Lang::en, u"Search apps"_s, u"All 4"_s, u"Unused 2"_s, u"Pick an app to see the files that go with it"_s,
            u"You can also drag apps here"_s, u"No apps match"_s, u"Running"_s},
        Texts {Lang::ko, u"앱 검색"_s, u"전체 4"_s, u"안 쓰는 앱 2"_s, u"앱을 고르면 함께 지울 파일을 보여줍니다"_s,
            u"여기에 앱을 끌어다 놓아도 됩니다"_s, u"찾는 앱이 없습니다"_s, u"실행 중"_s}),
    [](const auto &info) { return info.param.lang == Lang::en ? std::string("en") : std::string("ko"); });
