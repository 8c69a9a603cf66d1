/*
 * Finds controls and app rows by role, name and state in Qt's accessibility tree, starting from
 * the view's own interface. The one test is a single run whose steps build on each other: it
 * switches the filter through an accessible action, picks Alpha with the keyboard, and then looks
 * for the path line which that pick brings up.
 */
#include "CoroTest.h"
#include "Printers.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Walks the accessibility tree the way a screen reader or an AT-SPI client does.
QAccessibleInterface *find(QAccessibleInterface *root, const std::function<bool(QAccessibleInterface *)> &match)
{
    // The recursion passes child() straight in, so this check covers a missing child as well as a
    // missing root.
    if (!root)
        return nullptr;
    // The node is tested before its children, so the outermost and earliest match wins.
    if (match(root))
        return root;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = find(root->child(i), match))
            return found;
    }
    return nullptr;
}

QAccessibleInterface *byRoleAndName(QAccessibleInterface *root, QAccessible::Role role, const QString &name)
{
    // The name is compared exactly, so a label that carries a count, such as "All 4", is found
    // only while the count is right.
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
    // Alpha was last used 300 days ago and Beta 250, which makes the two. Gamma, at 7 days, and
    // the running Runner are not counted.
    QAccessibleInterface *unused = byRoleAndName(root, QAccessible::CheckBox, u"Unused 2"_s);
    ASSERT_TRUE(unused);
    EXPECT_FALSE(unused->state().checked);
    // The press may take effect only in a later turn of the event loop, so the filter is waited
    // for instead of being read at once.
    unused->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(spinUntil([&] { return window.model().filter() == ListFilter::unused; }));
    QAccessibleInterface *selectAll = byRoleAndName(root, QAccessible::Button, u"Select all"_s);
    ASSERT_TRUE(selectAll);
    EXPECT_FALSE(selectAll->text(QAccessible::Description).isEmpty());

    // Other elements may carry the app's name too; being checkable is what singles out the row.
    QAccessibleInterface *alpha = find(root, [](QAccessibleInterface *candidate) {
        return candidate->text(QAccessible::Name) == u"Alpha"_s && candidate->state().checkable;
    });
    ASSERT_TRUE(alpha);
    EXPECT_FALSE(alpha->state().checked);
    EXPECT_TRUE(alpha->text(QAccessible::Description).contains(u"Not used for"_s)
        || alpha->text(QAccessible::Description).contains(u"Used"_s));

    // Picking from the keyboard is seen by the model and by the accessible row.
    window.rows().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    EXPECT_TRUE(window.model().selected().contains(window.bundle(u"Alpha"_s)));
    // Searched afresh, since the interface found before the key press need not be the one that
    // stands for the row now.
    alpha = find(root, [](QAccessibleInterface *candidate) {
        return candidate->text(QAccessible::Name) == u"Alpha"_s && candidate->state().checkable;
    });
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->state().checked);

    // The path lines of the picked app's section carry checkboxes named by their path.
    const QString cache = u"~/Library/Caches/com.example.alpha"_s;
    // The name has the home folder shortened to a tilde, not the long path inside the temporary
    // folder. The wait yields only true or false, so the lookup is repeated afterwards to get the
    // element.
    ASSERT_TRUE(spinUntil([&] { return byRoleAndName(root, QAccessible::CheckBox, cache) != nullptr; }));
    QAccessibleInterface *check = byRoleAndName(root, QAccessible::CheckBox, cache);
    EXPECT_TRUE(check->state().checked);
}
