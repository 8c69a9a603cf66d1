/*
 * Checks that a protected app is kept out of picking by check box, by "Select all" and by
 * accessible action, and that protection is stored in a JSON file. The tests point the
 * configuration at a temporary folder before they make the window, then change protection through
 * the row or the view and compare three places: the row's state, the model's selection and the
 * file. A list that cannot be parsed is reported and left untouched.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLabel.h"
#include "Platform/ProtectedApps.h"
#include "Views/AppListItemModel.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ProtectedRows, AProtectedRowCannotBePickedAndTheAccessibleActionsProtectAndRelease)
{
    QTemporaryDir config;
    // Made before the window, so that the window works with the list in the temporary folder.
    // Locals are destroyed in reverse order, so it also outlives the window.
    const ConfigHome home(config.path());
    const QString file = config.path() + u"/Trellow Pluvo/protected.json"_s;
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString alpha = window.bundle(u"Alpha"_s);
    const QString beta = window.bundle(u"Beta"_s);

    QAccessibleInterface *row = window.accessibleRow(u"Alpha"_s);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->state().checkable);
    ASSERT_TRUE(row->actionInterface()->actionNames().contains(u"Protect"_s));
    EXPECT_EQ(row->actionInterface()->keyBindingsForAction(u"Protect"_s),
        QStringList {AppRowsView::protectKey.toString(QKeySequence::NativeText)});
    row->actionInterface()->doAction(u"Protect"_s);
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs, QStringList {u"com.example.alpha"_s});

    // The interface is asked for anew after the change, so that the state, description and actions
    // below are those of the row as it now stands.
    row = window.accessibleRow(u"Alpha"_s);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->state().checkable);
    EXPECT_TRUE(row->text(QAccessible::Description).startsWith(u"Protected apps can't be picked"_s))
        << row->text(QAccessible::Description).toStdString();
    EXPECT_EQ(window.row(u"Alpha"_s).data(AppListItemModel::statusRole).toString(), u"Protected"_s);
    EXPECT_EQ(window.row(u"Alpha"_s).data(AppListItemModel::statusColorRole).toInt(),
        int(AppListItemModel::StatusColor::neutral))
        << "protection is no warning, though Alpha is unused";
    window.click(u"Alpha"_s, AppRowDelegate::Hit::checkbox);
    EXPECT_FALSE(window.model().selected().contains(alpha)) << "its check box takes no pick";
    EXPECT_FALSE(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    // Alpha and Beta are the two unused apps. With Alpha protected, "Select all" has one left to
    // pick.
    QTest::mouseClick(window.list().selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(window.model().selected(), QSet<QString> {beta}) << "Select all leaves the protected app out";

    // The keyboard: the shortcut on the current row protects it, and its pick goes.
    window.rows().setFocus(Qt::TabFocusReason);
    // Beta is still picked from "Select all", which gives the empty selection below its meaning:
    // protecting the app has to drop a pick that was there.
    window.rows().setCurrentIndex(window.row(u"Beta"_s));
    QTest::keySequence(&window.rows(), AppRowsView::protectKey);
    EXPECT_TRUE(window.model().selected().isEmpty());
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs, (QStringList {u"com.example.alpha"_s, u"com.example.beta"_s}));

    row = window.accessibleRow(u"Alpha"_s);
    ASSERT_TRUE(row->actionInterface()->actionNames().contains(u"Stop protecting"_s));
    row->actionInterface()->doAction(u"Stop protecting"_s);
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs, QStringList {u"com.example.beta"_s});
    row = window.accessibleRow(u"Alpha"_s);
    // Toggling works again only because the release came first; while Alpha was protected, its row
    // did not even list this action.
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window.model().selected().contains(alpha)) << "released, it can be picked again";
}

TEST(ProtectedRows, ADamagedListShowsInTheBarAndStaysAsItWas)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    const QString file = config.path() + u"/Trellow Pluvo/protected.json"_s;
    // QFile creates no missing folders, so without this the open below would fail.
    QDir().mkpath(config.path() + u"/Trellow Pluvo"_s);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The JSON breaks off inside its array, so it cannot be parsed.
    damaged.write("{\"format\": 1, \"bundleIDs\": [");
    damaged.close();

    WindowHarness window;
    // Nothing has been waited for yet: the damaged list has to be noticed while the window is
    // being made, which is why the file is closed before that.
    ASSERT_TRUE(window.view().notice());
    EXPECT_TRUE(window.view().notice()->contains(u"damaged"_s));
    ASSERT_TRUE(window.waitUntilReady());
    // The change is refused as a whole. The model does not take Alpha as protected, and the file
    // keeps its bytes, where a rewrite would lose what can still be read in it.
    window.view().setProtection(window.bundle(u"Alpha"_s), true);
    EXPECT_FALSE(window.model().isProtected(window.model().rows().first()));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("{\"format\": 1, \"bundleIDs\": ["));
}

// The unused count stays as it is; under it the summary says how many "Select all" leaves out,
// and once every unused app is protected the button is off.
TEST(ProtectedRows, TheUnusedSummarySaysHowManySelectAllLeavesOutAndWhy)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    window.model().setFilter(ListFilter::unused);
    AppListView &list = window.list();
    EXPECT_TRUE(list.protectedNote()->isHidden());
    EXPECT_TRUE(list.selectAllButton()->isEnabled());
    const qint64 unused = window.model().counts().unused;
    ASSERT_EQ(unused, 2);

    struct Step {
        QString app;
        QString note;
        bool enabled;
        QString description;
    };
    // The steps build on each other, as Alpha stays protected when Beta's turn comes. Of 2 unused
    // apps, the first step leaves 2 - 1 = 1 to pick and the second leaves none, so the button goes
    // off. An empty description is not compared.
    const Step steps[] = {
        {u"Alpha"_s, u"1 protected app will not be picked"_s, true,
            u"Picks 1 of the 2 apps not used for a long time; the protected ones stay out"_s},
        {u"Beta"_s, u"All are protected, so none can be picked"_s, false, {}},
    };
    for (const Step &step : steps) {
        window.view().setProtection(window.bundle(step.app), true);
        EXPECT_EQ(window.model().counts().unused, unused) << "the count takes in protected apps too";
        EXPECT_FALSE(list.protectedNote()->isHidden()) << step.app.toStdString();
        EXPECT_EQ(list.protectedNote()->text(), step.note);
        EXPECT_EQ(list.selectAllButton()->isEnabled(), step.enabled) << step.app.toStdString();
        if (!step.description.isEmpty()) {
            EXPECT_EQ(list.selectAllButton()->accessibleDescription(), step.description);
        }
    }
}
