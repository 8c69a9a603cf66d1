/*
 * Checks the sheet that asks before anything moves to the Trash: its wording, its keys and what
 * the accessibility layer reports. planOf() makes plans by hand, so no app or file has to exist on
 * disk. The wording is a table of cases run through one parameterized test, with the note and
 * button texts chosen by language inside it. The other two tests show the sheet, one to press keys
 * on it and one to query its buttons.
 */
#include "Views/ConfirmSheet.h"

#include "ActiveWindow.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Language/Format.h"
#include "LanguageScope.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A negative count of apps: that many requests, none of which moves its bundle.
RemovalPlan planOf(int apps, qint64 paths, qint64 bytes)
{
    // The path count is taken as given and need not match the paths in the requests: planOf(9, 30,
    // ...) has nine requests of one path each and still reports 30 items.
    RemovalPlan plan {.pathCount = paths, .bytes = bytes};
    for (int index = 1; index <= std::abs(apps); ++index) {
        const QString name = u"App "_s + QString::number(index);
        plan.appNames.append(name);
        const QString bundle = u"/Applications/"_s + name + u".app"_s;
        const QString item = u"/Users/u/Library/Caches/"_s + name;
        // A request moves its app when the bundle's own path is among its paths. With apps at -2
        // the loop runs twice and each request holds only a cache path, so the plan names App 1
        // and App 2 but moves neither bundle.
        plan.requests.append({.app = {.url = bundle, .name = name}, .paths = {apps > 0 ? bundle : item}});
    }
    return plan;
}

struct TextCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    Lang lang;
    int apps;
    qint64 paths;
    // The headline is kept in two parts because the size between them is formatted when the test
    // runs, in the language of the case.
    QString headlineStart;
    QString headlineEnd;
    QString names;
};

// Six names are still listed in full. With nine, the first six are listed and 9 - 6 = 3 are only
// counted. The cases with one app and one item check the English singular.
const TextCase textCases[] = {
    {"OneOfEachEnglish", Lang::en, 1, 1, u"1 app, 1 item, "_s, u" will move to the Trash."_s, u"App 1"_s},
    {"OneOfEachKorean", Lang::ko, 1, 1, u"앱 1개, 파일 1개, "_s, u"를 휴지통으로 보냅니다."_s, u"App 1"_s},
    {"SixNamesEnglish", Lang::en, 6, 14, u"6 apps, 14 items, "_s, u" will move to the Trash."_s,
        u"App 1, App 2, App 3, App 4, App 5, App 6"_s},
    {"NineNamesEnglish", Lang::en, 9, 30, u"9 apps, 30 items, "_s, u" will move to the Trash."_s,
        u"App 1, App 2, App 3, App 4, App 5, App 6 and 3 more"_s},
    {"NineNamesKorean", Lang::ko, 9, 30, u"앱 9개, 파일 30개, "_s, u"를 휴지통으로 보냅니다."_s,
        u"App 1, App 2, App 3, App 4, App 5, App 6 외 3개"_s},
    // No bundle moves (leftovers of removed apps): only the items are counted.
    {"OnlyFilesEnglish", Lang::en, -2, 3, u"3 items, "_s, u" will move to the Trash."_s, u"App 1, App 2"_s},
    {"OnlyOneFileKorean", Lang::ko, -1, 1, u"파일 1개, "_s, u"를 휴지통으로 보냅니다."_s, u"App 1"_s},
};

class ConfirmSheetTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ConfirmSheetTextTest, SaysWhatWillMoveAndNamesTheApps)
{
    const TextCase &text = GetParam();
    const LanguageScope language(text.lang);
    const RemovalPlan plan = planOf(text.apps, text.paths, 1'048'576);
    const ConfirmSheet sheet(plan);
    EXPECT_EQ(sheet.headline()->text(), text.headlineStart + Format::bytes(1'048'576) + text.headlineEnd);
    EXPECT_EQ(sheet.names()->text(), text.names);
    // The sheet must give back the plan it was built from, equal in every compared field, not just
    // the counts it shows.
    EXPECT_EQ(sheet.plan(), plan);
    EXPECT_EQ(sheet.width(), 420);
    if (text.lang == Lang::en) {
        EXPECT_EQ(sheet.note()->text(),
            u"You can put them back from the Trash. Finder asks for a password for apps installed by an administrator."_s);
        EXPECT_EQ(sheet.cancelButton()->text(), u"Cancel"_s);
        EXPECT_EQ(sheet.confirmButton()->text(), u"Move to Trash"_s);
    } else {
        EXPECT_EQ(sheet.note()->text(),
            u"휴지통에서 되돌려 놓을 수 있습니다. 관리자 권한으로 설치된 앱은 Finder가 암호를 묻습니다."_s);
        EXPECT_EQ(sheet.cancelButton()->text(), u"취소"_s);
        EXPECT_EQ(sheet.confirmButton()->text(), u"휴지통으로 보내기"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, ConfirmSheetTextTest, ::testing::ValuesIn(textCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConfirmSheet, EscapeCancelsAndReturnConfirms)
{
    for (const auto &[key, confirms] :
        {std::pair {Qt::Key_Escape, false}, std::pair {Qt::Key_Return, true}, std::pair {Qt::Key_Enter, true}}) {
        // Each key gets a new sheet, so the spies count the effect of that key alone.
        ConfirmSheet sheet(planOf(2, 4, 100));
        ASSERT_TRUE(showActive(sheet));
        QSignalSpy confirmed(&sheet, &ConfirmSheet::confirmed);
        QSignalSpy cancelled(&sheet, &ConfirmSheet::cancelled);
        // Wherever the focus is in the window, even on the other button.
        (confirms ? sheet.cancelButton() : sheet.confirmButton())->setFocus();
        QTest::keyClick(&sheet, key);
        // Waiting for either signal lets a wrong one end the wait and fail below with the counts,
        // rather than as a timeout. The further 50 ms give a second signal time to arrive, so a
        // key that both confirms and cancels, or confirms twice, is noticed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed.size() + cancelled.size() > 0; }));
        QTest::qWait(50);
        EXPECT_EQ(confirmed.size(), confirms ? 1 : 0) << key;
        EXPECT_EQ(cancelled.size(), confirms ? 0 : 1) << key;
    }
}

TEST(ConfirmSheet, TheAccessibilityLayerKnowsTheDefaultAndCancelButtons)
{
    const LanguageScope language(Lang::en);
    ConfirmSheet sheet(planOf(1, 1, 10));
    sheet.show();
    QAccessibleInterface *confirm = QAccessible::queryAccessibleInterface(sheet.confirmButton());
    QAccessibleInterface *cancel = QAccessible::queryAccessibleInterface(sheet.cancelButton());
    ASSERT_TRUE(confirm && cancel);
    EXPECT_EQ(confirm->text(QAccessible::Name), u"Move to Trash"_s);
    EXPECT_TRUE(confirm->state().defaultButton);
    // Only one of the two may be reported as the default, since that is the button Return stands
    // for.
    EXPECT_FALSE(cancel->state().defaultButton);
    EXPECT_EQ(cancel->text(QAccessible::Name), u"Cancel"_s);
    QAccessibleActionInterface *cancelActions = cancel->actionInterface();
    ASSERT_TRUE(cancelActions);
    EXPECT_EQ(cancelActions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList {QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)});
    // The window's accessible name is the headline, so what will move is announced along with the
    // sheet.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name), sheet.headline()->text());
}

} // namespace
