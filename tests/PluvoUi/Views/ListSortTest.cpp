/*
 * Checks the order of the app list: how it is chosen, how it is kept on disk, and how rows move
 * when sizes come in. The first two tests run a full window over a temporary config folder,
 * changing the order by keyboard in one and starting from a written or damaged setting in the
 * other. The last test needs control over timing, so it builds a bare model on LateSizes and holds
 * one app's size behind a gate. Picks, the focused app and the view's current row are tracked by
 * app through each re-sort.
 */
#include "ConfigHome.h"
#include "CoroTest.h"
#include "Platform/ListSortSetting.h"
#include "Views/AppListItemModel.h"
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
    // The folder and ConfigHome come before the window, since the setting is looked up under this
    // folder. Destruction runs in reverse, so the window goes first and the folder last.
    QTemporaryDir config;
    const ConfigHome home(config.path());
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilSized());
    // The sort picker sits in the filter bar and is reused for both key presses, so it has to
    // survive a re-sort.
    SortPicker *picker = window.list().filterBar()->sortPicker();
    // What a screen reader hears names the control and its choice.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), u"Sort by name"_s);
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Runner"_s}));
    // The pick and the focus go to different apps, so a re-sort that mixed the two up would show
    // in the checks below.
    window.click(u"Gamma"_s, AppRowDelegate::Hit::checkbox);
    window.click(u"Beta"_s, AppRowDelegate::Hit::row);

    picker->setFocus(Qt::TabFocusReason);
    // Each Down steps the picker one choice on: name to size here, then size to last use further
    // down.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(window.model().sort(), ListSort::size);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Name), u"Sort by size"_s);
    // Only the relations that matter are checked: Alpha first and Beta before Gamma. Where Runner
    // lands by size is left open.
    const QStringList bySize = window.shownApps();
    EXPECT_EQ(bySize.first(), u"Alpha"_s);
    EXPECT_LT(bySize.indexOf(u"Beta"_s), bySize.indexOf(u"Gamma"_s));
    EXPECT_TRUE(window.model().selected().contains(window.bundle(u"Gamma"_s)));
    EXPECT_EQ(window.model().focused(), window.bundle(u"Beta"_s));
    // The view's current index is separate from the model's focused app, so both have to follow
    // Beta to its new row.
    EXPECT_EQ(window.rows().currentIndex(), window.row(u"Beta"_s)) << "the keyboard goes on from the focused app";

    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(window.shownApps(), (QStringList {u"Runner"_s, u"Alpha"_s, u"Beta"_s, u"Gamma"_s}))
        << "never used first, then the oldest";
    // Read back from the file while the window is still open, so the choice must be stored when it
    // is made and not on closing.
    EXPECT_EQ(ListSortSetting::read(ListSortSetting::fileOf(window.mac().home())), ListSort::lastUsed);
}

TEST(ListSort, AWindowStartsInTheKeptOrderAndADamagedSettingSortsByName)
{
    QTemporaryDir config;
    const ConfigHome home(config.path());
    // The path is spelled out, so a window that looked elsewhere for its setting would start
    // sorted by name and fail below.
    const QString file = config.path() + u"/Trellow Pluvo/list-sort.json"_s;
    ASSERT_TRUE(ListSortSetting::write(file, ListSort::lastUsed));
    {
        // The inner block ends the window before the file is overwritten with damaged content.
        WindowHarness window;
        ASSERT_TRUE(window.waitUntilReady());
        EXPECT_EQ(window.list().filterBar()->sortPicker()->currentText(), u"Sort by last use"_s);
        // Runner leads by last use but comes last by name, so its place alone tells the two orders
        // apart.
        EXPECT_EQ(window.shownApps().first(), u"Runner"_s);
    }
    // In turn: an unknown sort name, JSON cut short, another format number beside a sort name, and
    // 8192 bytes that are not JSON.
    for (const QByteArray &damaged : {QByteArray("{\"format\":1,\"sort\":\"sideways\"}"), QByteArray("{\"format\":1"),
             QByteArray("{\"format\":2,\"sort\":\"size\"}"), QByteArray(8192, 'x')}) {
        // Truncating matters because the contents differ in length; leftovers of a longer one
        // would change what is being tested.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        // The last content is 8192 bytes long, so the failure message shows just the first 40.
        EXPECT_EQ(ListSortSetting::read(file), ListSort::name) << damaged.left(40).toStdString();
    }
    ASSERT_TRUE(QFile::remove(file));
    // The file has to go first, because mkdir fails on a name that exists. The path then exists
    // but cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(file));
    EXPECT_EQ(ListSortSetting::read(file), ListSort::name) << "not a regular file";
}

namespace {

// A list model whose catalog is three apps with no leftovers, and whose sizer answers for the app
// at `lateApp` only once `late` opens.
struct LateSizes {
    AppIdentity alpha {.url = u"/Applications/Alpha.app"_s, .bundleID = u"com.example.alpha"_s, .name = u"Alpha"_s};
    AppIdentity bravo {.url = u"/Applications/Bravo.app"_s, .bundleID = u"com.example.bravo"_s, .name = u"Bravo"_s};
    AppIdentity charlie {
        .url = u"/Applications/Charlie.app"_s, .bundleID = u"com.example.charlie"_s, .name = u"Charlie"_s};
    // Sizes run against the alphabet: by name the order is Alpha, Bravo, Charlie; by size it is
    // Charlie 30, Bravo 20, Alpha 10.
    QMap<QString, qint64> sizes {{alpha.url, 10}, {bravo.url, 20}, {charlie.url, 30}};
    std::shared_ptr<Gate> late = std::make_shared<Gate>();

    // The sizer captures `this`, so the struct must outlive the model and stay where it is. The
    // catalog holds its own copy of the app list.
    std::unique_ptr<AppListModel> model()
    {
        const auto none = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
        const QList<AppIdentity> apps {alpha, bravo, charlie};
        return std::make_unique<AppListModel>(AppListModel::Services {
            .catalog = [apps]() -> QCoro::Task<QList<AppIdentity>> { co_return QList<AppIdentity>(apps); },
            .owners = []() -> QCoro::Task<QList<AppIdentity>> { co_return QList<AppIdentity>(); },
            .unreadableFolders = {},
            .finder = [](const QList<AppIdentity> &) -> AppListModel::LeftoverSearch {
                return [](const AppIdentity &) { return LeftoverScan(); };
            },
            .sizer = [this](QStringList paths, std::stop_token) -> QCoro::Task<QList<qint64>> {
                // A request that names Charlie waits as a whole. The local shared pointer lives in
                // the coroutine's frame and keeps the gate alive while it is suspended.
                const std::shared_ptr<Gate> gate = paths.contains(charlie.url) ? late : nullptr;
                if (gate)
                    co_await gate->pass();
                // One size per path in the order asked, with 0 for a path not in the map.
                QList<qint64> measured;
                for (const QString &path : std::as_const(paths))
                    measured.append(sizes.value(path, 0));
                co_return measured;
            },
            .remover = {},
            .running = none,
            .identify = {},
            .safety = {},
            .lastUsed = [](const QString &) { return std::optional<QDateTime>(); },
            .backgroundActive = [](QList<AppIdentity>) -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); },
        });
    }
};

// Reads the ids from the view's own model, top to bottom, so it gives the order as displayed and
// not the list model's.
QStringList idsShown(const AppRowsView &rows)
{
    QStringList ids;
    for (int i = 0; i < rows.model()->rowCount(); ++i) {
        const QString id = rows.model()->index(i, 0).data(AppListItemModel::idRole).toString();
        // Rows without an id stand for no app and are left out.
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

} // namespace

TEST(ListSort, ARowWhoseSizeArrivesLateMovesIntoPlaceAndTheCurrentRowStays)
{
    // Declared before the model, so it is destroyed after it; the sizer reaches back into this
    // object.
    LateSizes fake;
    const std::unique_ptr<AppListModel> model = fake.model();
    // Set before loading, so that later moves come from arriving sizes and not from a change of
    // order.
    model->setSort(ListSort::size);
    AppListView view(*model);
    view.resize(330, 400);
    view.show();
    await(model->load());
    model->startBackgroundPrepare();
    // Both conditions are needed: one sizing request held at the gate, and a scan on the model's
    // second row. Checking earlier could see the list before the other sizes are in.
    ASSERT_TRUE(spinUntil([&] { return fake.late->waiting() == 1 && model->rows().at(1).scan.has_value(); }));
    AppRowsView &rows = *view.rowsView();
    EXPECT_EQ(idsShown(rows), (QStringList {fake.bravo.url, fake.alpha.url, fake.charlie.url}))
        << "the measured largest first, the one without a size yet last";

    // Bravo is picked while Alpha is focused and current, so each kind of state is followed on its
    // own.
    model->toggle(fake.bravo.url);
    model->focus(fake.alpha.url);
    rows.setCurrentIndex(rows.model()->index(1, 0));
    ASSERT_EQ(rows.currentIndex().data(AppListItemModel::idRole).toString(), fake.alpha.url);

    fake.late->open();
    // Charlie's 30 now beats 20 and 10, so it goes from last to first and pushes the other two
    // down by one.
    ASSERT_TRUE(spinUntil([&] { return idsShown(rows).first() == fake.charlie.url; }));
    EXPECT_EQ(idsShown(rows), (QStringList {fake.charlie.url, fake.bravo.url, fake.alpha.url}));
    EXPECT_EQ(rows.currentIndex().data(AppListItemModel::idRole).toString(), fake.alpha.url)
        << "the keyboard goes on from the same app";
    // Alpha was at row 1 and is now at row 2. A view that kept the row number would stand on
    // Bravo.
    EXPECT_EQ(rows.currentIndex().row(), 2);
    EXPECT_EQ(model->selected(), QSet<QString> {fake.bravo.url});
    EXPECT_EQ(model->focused(), fake.alpha.url);
}
