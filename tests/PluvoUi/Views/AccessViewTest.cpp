/*
 * Checks the view that asks for Full Disk Access: its texts in English and Korean, its keys, what
 * the accessibility layer reports and where its lines break. Each test that compares texts puts a
 * LanguageScope in place before it builds the view. The key test sets up a UrlCatcher before any
 * key is pressed and reads the opened settings address from it. The last two tests belong
 * together: one wraps each label's text again with QTextLayout, the other checks the string
 * function UxLabel::keptTogether() that this wrapping relies on.
 */
#include "Views/AccessView.h"

#include "ActiveWindow.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "LanguageScope.h"
#include "UrlCatcher.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const auto settingsScheme = u"x-apple.systempreferences"_s;

// findChildren() searches the whole tree under the widget, so a label added, dropped or moved
// anywhere in the view changes this list and fails the comparison, not only a changed wording.
QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const UxLabel *label : widget.findChildren<UxLabel *>())
        texts.append(label->text());
    return texts;
}

TEST(AccessView, ShowsTheSameLayoutWithEachLanguagesTexts)
{
    {
        // The inner block ends the English view and its scope before the Korean ones begin, so the
        // two languages do not overlap.
        const LanguageScope language(Lang::en);
        const AccessView view;
        EXPECT_EQ(labelTexts(view),
            (QStringList {u"Turn on Full Disk Access"_s,
                u"Some files apps leave behind sit in locations macOS protects. With this permission Pluvo can find "
                u"and remove those too."_s,
                u"In System Settings > Privacy & Security > Full Disk Access, turn on Trellow Pluvo. It works without "
                u"it; some locations are then left unchecked."_s}));
        EXPECT_EQ(view.laterButton()->text(), u"Later"_s);
        EXPECT_EQ(view.openSettingsButton()->text(), u"Open Settings"_s);
        // The view has not been shown at this point, so the width must already be fixed by its
        // construction.
        EXPECT_EQ(view.width(), 440);
        EXPECT_TRUE(view.title()->font().bold());
    }
    const LanguageScope language(Lang::ko);
    const AccessView view;
    EXPECT_EQ(labelTexts(view),
        (QStringList {u"전체 디스크 접근 권한을 켜 주세요"_s,
            u"앱이 남긴 파일 일부는 macOS가 보호하는 위치에 있습니다. 권한이 있어야 그 위치까지 찾아서 함께 지울 수 "
            u"있습니다."_s,
            u"시스템 설정 > 개인정보 보호 및 보안 > 전체 디스크 접근 권한에서 Trellow Pluvo를 켜면 됩니다. 켜지 않아도 "
            u"쓸 수 있고, 그 경우 일부 위치는 확인하지 않습니다."_s}));
    EXPECT_EQ(view.laterButton()->text(), u"나중에"_s);
    EXPECT_EQ(view.openSettingsButton()->text(), u"설정 열기"_s);
}

TEST(AccessView, EscapeIsLaterAndReturnOpensTheSettingsPage)
{
    const UrlCatcher catcher({settingsScheme});
    AccessView view;
    // Qt matches window shortcuts only in the active window, so the key presses below mean nothing
    // unless the view really became active.
    ASSERT_TRUE(showActive(view));
    QSignalSpy later(&view, &AccessView::later);
    QSignalSpy openSettings(&view, &AccessView::openSettings);

    QTest::keyClick(&view, Qt::Key_Escape);
    // The signal may come after keyClick() has returned, so the event loop runs until the spy has
    // caught it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later.isEmpty(); }));
    EXPECT_TRUE(openSettings.isEmpty());
    EXPECT_TRUE(catcher.opened.isEmpty());

    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openSettings.isEmpty(); }));
    // One view takes both keys, so the single signal counted here is the one from Escape; Return
    // must not add another.
    EXPECT_EQ(later.size(), 1);
    // This stops the test before first() is called on an empty list.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toString(),
        u"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"_s);
    EXPECT_TRUE(view.isVisible()) << "the sheet stays up while the user is in System Settings";
}

TEST(AccessView, TheAccessibilityLayerKnowsTheDefaultButton)
{
    const LanguageScope language(Lang::ko);
    AccessView view;
    view.show();
    QAccessibleInterface *open = QAccessible::queryAccessibleInterface(view.openSettingsButton());
    QAccessibleInterface *later = QAccessible::queryAccessibleInterface(view.laterButton());
    EXPECT_EQ(open->text(QAccessible::Name), u"설정 열기"_s);
    EXPECT_TRUE(open->state().defaultButton);
    EXPECT_EQ(later->text(QAccessible::Name), u"나중에"_s);
    // NativeText spells a key the way the platform does, so the expected string is made the same
    // way instead of being written out.
    EXPECT_EQ(later->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList {QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)});
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Name), u"전체 디스크 접근 권한을 켜 주세요"_s);
}

} // namespace

// Wraps each label's text at the font and width the label has after show() and looks at the
// resulting lines. A change of wording, font or margins can therefore fail this test with no
// change in the code that joins words.
TEST(AccessView, NeitherLanguageBreaksTheProductsNameOrLeavesAWordAlone)
{
    for (const Lang lang : {Lang::ko, Lang::en}) {
        const LanguageScope language(lang);
        AccessView view;
        view.show();
        for (UxLabel *label : view.findChildren<UxLabel *>()) {
            const QString text = label->text();
            const QString shown = UxLabel::keptTogether(text);
            // Only spaces may differ between the two strings, one character for one. The positions
            // used below depend on that.
            EXPECT_EQ(QString(shown).replace(QChar(0x00A0), u' '), text) << "the same words";
            QTextLayout layout(shown, label->font());
            layout.setTextOption(QTextOption(Qt::AlignLeft));
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width decides how much text the line takes, so it must be set before the
                // length is read and before the next line is created.
                line.setLineWidth(label->contentsRect().width());
                // The positions come from the joined string but cut the plain one, where the last
                // two words still have an ordinary space between them. A last line "left
                // unchecked." thus passes the space check below, which a no-break space would
                // fail.
                lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
            }
            layout.endLayout();
            for (const QString &line : std::as_const(lines)) {
                EXPECT_FALSE(line.endsWith(u"Trellow"_s)) << line.toStdString();
                // A line may start with the short name where the text never uses the full one, as
                // in "With this permission Pluvo can find".
                EXPECT_FALSE(line.startsWith(u"Pluvo"_s) && text.contains(u"Trellow Pluvo"_s)) << line.toStdString();
            }
            // A text that fits on one line may be a single word.
            if (lines.size() > 1) {
                EXPECT_TRUE(lines.last().contains(u' ')) << "a lone last word: " << lines.last().toStdString();
            }
            // The label is exactly as tall as its wrapped text needs, so no line is cut off and no
            // empty one is left.
            EXPECT_EQ(label->heightForWidth(label->width()), label->height()) << "laid out as drawn";
        }
    }
}

TEST(AccessView, KeepingTogetherJoinsOnlyTheProductsNameAndTheLastTwoWords)
{
    const QChar nb(0x00A0);
    // The first case has two joins, one inside the name and one before the last word. "two words"
    // stays as it is, since joining its only space would leave no place to break. In "a b c " the
    // space at the end is not taken for a gap between words, so the join falls between b and c.
    const std::pair<QString, QString> cases[] = {
        {u"turn on Trellow Pluvo now"_s, u"turn on Trellow"_s + nb + u"Pluvo"_s + nb + u"now"_s},
        {u"two words"_s, u"two words"_s},
        {u"one"_s, u"one"_s},
        {u"a b c "_s, u"a b"_s + nb + u"c "_s},
        {u"/no/spaces/in/a/path"_s, u"/no/spaces/in/a/path"_s},
    };
    for (const auto &[given, shown] : cases)
        EXPECT_EQ(UxLabel::keptTogether(given), shown) << given.toStdString();
}
