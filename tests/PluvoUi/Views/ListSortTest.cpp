#include "ConfigHome.h"
#include "CoroTest.h"
#include "Platform/ListSortSetting.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/FilterBar.h"
#include "Views/SortPicker.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ListSort, TheKeyboardSortsBySizeKeepingPicksAndFocusAndTheChoiceIsKept)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    SortPicker *picker = window.list().filterBar()->sortPicker();
    // What a screen reader hears names the control and its choice.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), u"Sort by name"_s);
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Runner"_s}));
    window.click(u"Gamma"_s, AppRowDelegate::Hit::checkbox);
    window.click(u"Beta"_s, AppRowDelegate::Hit::row);

    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(window.model().sort(), ListSort::size);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), u"Sort by size"_s);
    const QStringList bySize = window.shownApps();
    EXPECT_EQ(bySize.first(), u"Alpha"_s);
    EXPECT_LT(bySize.indexOf(u"Beta"_s), bySize.indexOf(u"Gamma"_s));
    EXPECT_TRUE(window.model().selected().contains(window.bundle(u"Gamma"_s)));
    EXPECT_EQ(window.model().focused(), window.bundle(u"Beta"_s));
    EXPECT_EQ(window.rows().currentIndex(), window.row(u"Beta"_s)) << "the keyboard goes on from the focused app";

    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(window.shownApps(), (QStringList {u"Runner"_s, u"Alpha"_s, u"Beta"_s, u"Gamma"_s}))
        << "never used first, then the oldest";
    EXPECT_EQ(ListSortSetting::read(ListSortSetting::fileOf(window.mac().home())), ListSort::lastUsed);
}

TEST(ListSort, AWindowStartsInTheKeptOrderAndADamagedSettingSortsByName)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    const QString file = config.path() + u"/Trellow Pluvo/list-sort.json"_s;
    ASSERT_TRUE(ListSortSetting::write(file, ListSort::lastUsed));
    {
        WindowHarness window;
        ASSERT_TRUE(window.waitUntilReady());
        EXPECT_EQ(window.list().filterBar()->sortPicker()->currentText(), u"Sort by last use"_s);
        EXPECT_EQ(window.shownApps().first(), u"Runner"_s);
    }
    for (const QByteArray &damaged : {QByteArray("{\"format\":1,\"sort\":\"sideways\"}"), QByteArray("{\"format\":1"),
             QByteArray("{\"format\":2,\"sort\":\"size\"}"), QByteArray(8192, 'x')}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        EXPECT_EQ(ListSortSetting::read(file), ListSort::name) << damaged.left(40).toStdString();
    }
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_EQ(ListSortSetting::read(file), ListSort::name) << "not a regular file";
}
