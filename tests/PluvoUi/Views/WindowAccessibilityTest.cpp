/*
 * Looks at the window as assistive technology does, through QAccessible interfaces, and checks
 * that what they report agrees with the model. Two helpers search the accessibility tree depth
 * first from a given root, and the tests read state, press actions and compare names on what they
 * find. Each test builds its own WindowHarness and waits for the list to be ready before it
 * queries anything. Changes that arrive on a later turn of the event loop are polled with
 * spinUntil instead of being read at once.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Printers.h"
#include "Views/ActionWords.h"
#include "Views/Announcer.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/BottomBar.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Walks the accessibility tree the way a screen reader or an AT-SPI client does.
QAccessibleInterface *find(QAccessibleInterface *root, const std::function<bool(QAccessibleInterface *)> &match)
{
    // The recursion hands over children unchecked, so this guards each level as well as the first
    // call.
    if (!root)
        return nullptr;
    // The node itself comes before its children, so a matching parent wins over a match inside it,
    // and the first match in child order wins among siblings.
    if (match(root))
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = find(root->child(i), match))
            return found;
    }
    return nullptr;
}

// Both role and name must match exactly. A name that carries a count, such as "All 4", is
// therefore also a check of that count.
QAccessibleInterface *byRoleAndName(QAccessibleInterface *root, QAccessible::Role role, const QString &name)
{
    return find(root, [&](QAccessibleInterface *candidate) {
        return candidate->role() == role && candidate->text(QAccessible::Name) == name;
    });
}

} // namespace

TEST(WindowAccessibility, ControlsAndRowsAreFoundByRoleAndName)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window.view());
    ASSERT_TRUE(root);

    EXPECT_TRUE(byRoleAndName(root, QAccessible::EditableText, u"Search apps"_s));
    // The filter's segments are toggles: the chosen one reads as checked.
    QAccessibleInterface *all = byRoleAndName(root, QAccessible::CheckBox, u"All 4"_s);
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->state().checked);
    // Two of the four apps count as unused: the harness dates Alpha 300 days back and Beta 250,
    // while Gamma was used 7 days ago.
    QAccessibleInterface *unused = byRoleAndName(root, QAccessible::CheckBox, u"Unused 2"_s);
    ASSERT_TRUE(unused);
    EXPECT_FALSE(unused->state().checked);
    // Pressed through the action interface and not by a mouse event, so this fails if the segment
    // looks right in the tree but cannot be operated from it.
    unused->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(spinUntil([&] { return window.model().filter() == ListFilter::unused; }));
    QAccessibleInterface *selectAll = byRoleAndName(root, QAccessible::Button, u"Select all"_s);
    ASSERT_TRUE(selectAll);
    EXPECT_FALSE(selectAll->text(QAccessible::Description).isEmpty());

    // Being checkable is part of the match because the name alone could also belong to a plain
    // text node; only the row can be picked.
    QAccessibleInterface *alpha = find(root, [](QAccessibleInterface *candidate) {
        return candidate->text(QAccessible::Name) == u"Alpha"_s && candidate->state().checkable;
    });
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(alpha->state().checked);
    EXPECT_TRUE(alpha->text(QAccessible::Description).contains(u"Not used for"_s)
        || alpha->text(QAccessible::Description).contains(u"Used"_s));

    // Picking from the keyboard is seen by the model and by the accessible row.
    window.rows().setFocus(Qt::TabFocusReason);
    // Space acts on the current row, which is Alpha, the first one, once the list has taken the
    // focus.
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    EXPECT_TRUE(window.model().selected().contains(window.bundle(u"Alpha"_s)));
    // Searched afresh instead of reusing the pointer from before the key press, which need not
    // stay valid once the row has changed.
    alpha = find(root, [](QAccessibleInterface *candidate) {
        return candidate->text(QAccessible::Name) == u"Alpha"_s && candidate->state().checkable;
    });
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->state().checked);

    // The path lines of the picked app's section carry checkboxes named by their path.
    const QString cache = u"~/Library/Caches/com.example.alpha"_s;
    // The detail section fills in after the pick, so its checkbox is awaited. Its name shortens
    // the home folder to "~", which keeps the harness's temporary folder out of it.
    ASSERT_TRUE(spinUntil([&] { return byRoleAndName(root, QAccessible::CheckBox, cache) != nullptr; }));
    QAccessibleInterface *check = byRoleAndName(root, QAccessible::CheckBox, cache);
    EXPECT_TRUE(check->state().checked);
}

// Every action of the window is said in the interface language: the rows' own and Qt's, while
// their names stay the same identifiers in every language.
TEST(WindowAccessibility, EveryActionIsSaidInTheInterfaceLanguage)
{
    // Each round has a window, and for Korean a translator, of its own; the harness puts the
    // previous language back when the round ends.
    for (const Lang lang : {Lang::ko, Lang::en}) {
        WindowHarness window(lang);
        ActionWords words;
        if (lang == Lang::ko)
            QCoreApplication::installTranslator(&words);
        ASSERT_TRUE(window.waitUntilReady());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&window.rows());
        QAccessibleInterface *row = nullptr;
        // A null list skips the loop and leaves the row null, so the one assertion below covers
        // both a missing list and a missing row.
        for (int i = 0; list && i < list->childCount(); ++i) {
            if (list->child(i)->text(QAccessible::Name) == u"Runner"_s)
                row = list->child(i);
        }
        ASSERT_TRUE(row);
        QAccessibleActionInterface *actions = row->actionInterface();
        ASSERT_TRUE(actions);
        // The order counts too: Qt's focus action comes first, then the row's own. Runner is the
        // row used because it is running and so offers Quit.
        EXPECT_EQ(actions->actionNames(),
            (QStringList {QAccessibleActionInterface::setFocusAction(), u"Quit"_s, u"Protect"_s, u"Reset…"_s}))
            << "the same names in either language";
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(window.view().bottomBar()->removeButton());
        // The button adds an action that Qt itself names, next to the ones the row defines.
        QStringList said {button->actionInterface()->localizedActionName(QAccessibleActionInterface::pressAction())};
        for (const QString &name : actions->actionNames())
            said.append(actions->localizedActionName(name));
        for (const QString &word : said) {
            // One Hangul character is enough to count as Korean, and English must have none:
            // "Quit" gives false, which passes only in the English round.
            const bool hangul
                = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.script() == QChar::Script_Hangul; });
            EXPECT_EQ(hangul, lang == Lang::ko) << word.toStdString();
        }
        if (lang == Lang::ko)
            QCoreApplication::removeTranslator(&words);
    }
}

// Protecting, releasing and quitting an app are said to a screen reader as they happen, wherever
// the focus is: a notification shows with the outcome (over AT-SPI, the bus carries it).
TEST(WindowAccessibility, OutcomesAreAnnouncedWhereverTheFocusIs)
{
    QTemporaryDir config;
    // Declared before the window, so it is in place when the window is built and is destroyed only
    // after it.
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    Announcer *announcer = window.view().announcer();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    // The spy is connected before the first change, so the three outcomes are recorded from the
    // start and can be read by position.
    QSignalSpy said(announcer, &Announcer::announced);
    window.view().setProtection(window.bundle(u"Alpha"_s), true);
    window.view().setProtection(window.bundle(u"Alpha"_s), false);
    window.view().quitApp(window.bundle(u"Runner"_s));
    // Quitting ends a real process, which takes a while, hence the long limit.
    ASSERT_TRUE(spinUntil([&] { return said.size() >= 3; }, 10000));
    EXPECT_EQ(said.at(0).at(0).toString(), u"Alpha is now protected"_s);
    EXPECT_EQ(said.at(1).at(0).toString(), u"Alpha is no longer protected"_s);
    EXPECT_TRUE(said.at(2).at(0).toString().contains(u"Runner"_s));
    // The announcer's accessible name holds the latest message, here the third one, and not a list
    // of them.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), said.at(2).at(0).toString());
    EXPECT_TRUE(announcer->isVisible()) << "a hidden notification would not be read";
}
