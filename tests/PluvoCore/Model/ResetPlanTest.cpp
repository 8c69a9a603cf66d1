/*
 * Checks which leftovers of an app a reset offers, which of them start ticked, and how the ticked
 * ones become a removal plan. The fixture loads one app whose fake scan holds items from many
 * Library folders and prepares it, so that its row carries the scan and the sizes. Each test
 * builds a ResetPlanBuilder from that row, changes ticks where needed and asks for the plan; one
 * test also runs the plan through the model's removal. Nothing on disk is touched, as finder,
 * sizer and remover are fakes.
 */
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/ResetWording.h"
#include "Model/ResetPlanBuilder.h"
#include "ModelHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Group = ResetPlanBuilder::Group;

// The user's home, without Library, is what the builder takes as its second argument; lib() adds
// the Library part.
const QString home = u"/Users/me"_s;
const AppIdentity example = ModelHarness::app(u"Example"_s, u"com.example.app"_s);

QString lib(const QString &rest)
{
    return home + u"/Library/"_s + rest;
}

// One item in every place the finder looks, of every kind it reports.
const QList<Leftover> everyKind {
    {lib(u"Application Support/Example"_s), LeftoverKind::nameMatch(), {}},
    {lib(u"Application Support/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Caches/Example-updater"_s), LeftoverKind::nameMatch(), {}},
    {lib(u"Caches/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Preferences/com.example.app.plist"_s), LeftoverKind::exact(), {}},
    {lib(u"Preferences/ByHost/com.example.app.0A1B2C3D-0000-0000-0000-000000000000.plist"_s), LeftoverKind::exact(),
        {}},
    {lib(u"Containers/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Group Containers/TEAMID123X.com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Group Containers/TEAMID123X.com.example.shared"_s), LeftoverKind::shared(u"Other"_s), {}},
    {lib(u"Application Scripts/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Saved Application State/com.example.app.savedState"_s), LeftoverKind::exact(), {}},
    {lib(u"HTTPStorages/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"WebKit/com.example.app"_s), LeftoverKind::exact(), {}},
    {lib(u"Cookies/com.example.app.binarycookies"_s), LeftoverKind::exact(), {}},
    {lib(u"Caches/com.example.app.shared"_s), LeftoverKind::shared(u"Other"_s), {}},
    {lib(u"Logs/Example"_s), LeftoverKind::nameMatch(), {}},
    {lib(u"LaunchAgents/com.example.app.helper.plist"_s), LeftoverKind::exact(), {}},
    {u"/Library/LaunchDaemons/com.example.app.daemon.plist"_s, LeftoverKind::systemArea(), {}},
};

class ResetPlan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is shared by the whole process, so it is saved before English is set for
        // the wording checks and put back in TearDown, which also runs when an ASSERT ends a test
        // early.
        m_lang = Lang::current();
        Lang::setCurrent(Lang::en);
        h.scans = {{example.url, {.items = everyKind}}};
        // Only the bundle gets a size. The leftovers have no entry and measure 1 byte each, so a
        // total that wrongly included the bundle would stand out at once.
        h.sizes.insert(example.url, 1'000'000);
        h.loadApps({example});
        // Loading alone is not enough: the builder needs the scan, and a row without one offers no
        // items.
        h.prepare(example.id());
    }
    void TearDown() override { Lang::setCurrent(m_lang); }

    const AppRow &row() { return h.model().rows().constFirst(); }

    ModelHarness h;
    Lang m_lang = Lang::ko;
};

} // namespace

TEST_F(ResetPlan, OffersTheAppsOwnItemsTickingWhatItMakesAgain)
{
    const ResetPlanBuilder builder(row(), home);
    struct Expected {
        QString path;
        Group group;
        bool ticked;
    };
    // The folder decides the group, not how the item was matched: a name match under Caches is
    // regenerable, one under Application Support is app data. Being shared outweighs the folder,
    // as the shared item in Caches shows. Only regenerable items start ticked. The order is that
    // of everyKind, less the script folder, the launch agent and the launch daemon: 18 items
    // become 15.
    const QList<Expected> expected {
        {lib(u"Application Support/Example"_s), Group::appData, false},
        {lib(u"Application Support/com.example.app"_s), Group::appData, false},
        {lib(u"Caches/Example-updater"_s), Group::regenerable, true},
        {lib(u"Caches/com.example.app"_s), Group::regenerable, true},
        {lib(u"Preferences/com.example.app.plist"_s), Group::regenerable, true},
        {lib(u"Preferences/ByHost/com.example.app.0A1B2C3D-0000-0000-0000-000000000000.plist"_s), Group::regenerable,
            true},
        {lib(u"Containers/com.example.app"_s), Group::appData, false},
        {lib(u"Group Containers/TEAMID123X.com.example.app"_s), Group::appData, false},
        {lib(u"Group Containers/TEAMID123X.com.example.shared"_s), Group::shared, false},
        {lib(u"Saved Application State/com.example.app.savedState"_s), Group::regenerable, true},
        {lib(u"HTTPStorages/com.example.app"_s), Group::regenerable, true},
        {lib(u"WebKit/com.example.app"_s), Group::regenerable, true},
        {lib(u"Cookies/com.example.app.binarycookies"_s), Group::regenerable, true},
        {lib(u"Caches/com.example.app.shared"_s), Group::shared, false},
        {lib(u"Logs/Example"_s), Group::regenerable, true},
    };
    // Must be an ASSERT, since the loop below uses one index for both lists.
    ASSERT_EQ(builder.items().size(), expected.size())
        << "no bundle, launch agent, script folder or system item is offered";
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ResetPlanBuilder::Item &item = builder.items()[i];
        EXPECT_EQ(item.path, expected[i].path);
        EXPECT_EQ(item.group, expected[i].group) << item.path.toStdString();
        EXPECT_EQ(builder.isTicked(item.path), expected[i].ticked) << item.path.toStdString();
        EXPECT_EQ(item.bytes, 1) << "each item carries its measured size";
    }
    // Index 8 is the shared group container; the name of the other app comes from its
    // LeftoverKind.
    EXPECT_EQ(builder.items()[8].sharedWith, u"Other"_s);
}

TEST_F(ResetPlan, PlansTheTickedItemsWithoutTheBundleAndNeverAShared)
{
    ResetPlanBuilder builder(row(), home);
    const QString support = lib(u"Application Support/com.example.app"_s);
    const QString shared = lib(u"Caches/com.example.app.shared"_s);
    const QString logs = lib(u"Logs/Example"_s);
    // Of these five calls two take effect: the support folder joins and the logs leave. The shared
    // item, the bundle and the launch agent are refused without an error, the last two because
    // they are not among the offered items.
    builder.setTicked(support, true);
    builder.setTicked(shared, true);
    builder.setTicked(logs, false);
    builder.setTicked(example.url, true);
    builder.setTicked(lib(u"LaunchAgents/com.example.app.helper.plist"_s), true);

    const std::optional<RemovalPlan> plan = builder.plan();
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->reset);
    ASSERT_EQ(plan->requests.size(), 1);
    const QStringList paths = plan->requests.first().paths;
    // Nine items start ticked; adding the support folder and dropping the logs gives 9 + 1 - 1 =
    // 9.
    EXPECT_EQ(paths.size(), 9) << paths.join(u", "_s).toStdString();
    // The support folder was ticked last but stands first, because the plan follows the order of
    // the scan and not that of the ticks.
    EXPECT_EQ(paths.first(), support) << "in the finder's order";
    EXPECT_FALSE(paths.contains(example.url));
    EXPECT_FALSE(paths.contains(shared));
    EXPECT_FALSE(paths.contains(logs));
    EXPECT_EQ(plan->bytes, 9);
    EXPECT_EQ(plan->appNames, QStringList {u"Example"_s});

    for (const ResetPlanBuilder::Item &item : builder.items())
        builder.setTicked(item.path, false);
    // With no ticks left the result is no plan at all rather than an empty one, so callers have to
    // test the optional before using it.
    EXPECT_FALSE(builder.plan()) << "nothing ticked plans nothing";
}

TEST_F(ResetPlan, RunsThroughTheModelsRemovalAndSaysTheAppWasReset)
{
    // The default ticks are used as they are, which gives the nine regenerable items. The fake
    // remover reports them all as trashed, because trashResult is empty.
    const std::optional<RemovalPlan> plan = ResetPlanBuilder(row(), home).plan();
    ASSERT_TRUE(plan);
    await(h.model().remove(*plan));

    ASSERT_EQ(h.removals.size(), 1);
    EXPECT_EQ(h.removals.first(), plan->requests);
    EXPECT_EQ(h.journaled.size(), 1) << "a reset is journaled, so it can be put back";
    const AppListModel::Phase &phase = h.model().phase();
    EXPECT_EQ(phase.kind, AppListPhase::Case::done);
    EXPECT_EQ(phase.resetApps, QStringList {u"Example"_s});
    EXPECT_EQ(phase.bytes, 9);
    // The row still has unticked and shared items at this point, yet a reset reports none of them
    // as left behind.
    EXPECT_TRUE(phase.report.leftBehind.isEmpty()) << "the app stays, so nothing was left behind by it";
    EXPECT_EQ(ResetWording::resultHeadline(phase.resetApps, phase.report, phase.bytes),
        u"Example was reset: 9 items, "_s + Format::bytes(9) + u" moved to the Trash."_s);
    // Changes the language in the middle of the test; TearDown restores it. An empty report must
    // give the failure headline, not one that claims a reset of zero items.
    Lang::setCurrent(Lang::ko);
    EXPECT_EQ(ResetWording::resultHeadline(phase.resetApps, RemovalReport(), 0),
        u"휴지통으로 보낸 항목이 없어 Example을(를) 초기화하지 못했습니다"_s);
}

TEST_F(ResetPlan, AnAppWithoutAScanOffersNothing)
{
    AppRow bare {.app = example};
    const ResetPlanBuilder builder(bare, home);
    EXPECT_TRUE(builder.items().isEmpty());
    EXPECT_FALSE(builder.plan());
}

TEST_F(ResetPlan, AnItemNeverToOfferStaysShownAndCannotBeTicked)
{
    const QString cache = lib(u"Caches/com.example.app"_s);
    const QString support = lib(u"Application Support/com.example.app"_s);
    const QString preferences = lib(u"Preferences/com.example.app.plist"_s);
    const QString byHost = lib(u"Preferences/ByHost/com.example.app.0A1B2C3D-0000-0000-0000-000000000000.plist"_s);
    // One item by its path, and every item of a folder by the folder's.
    ResetPlanBuilder builder(row(), home, {cache, support, lib(u"Preferences/ByHost"_s)});
    // The three cover different cases: the cache would start ticked, the support folder would not,
    // and the ByHost file is excluded only through its folder. All three must land in the excluded
    // group, whatever group their folder would give them.
    for (const QString &path : {cache, support, byHost}) {
        const auto item = std::find_if(builder.items().cbegin(), builder.items().cend(),
            [&](const ResetPlanBuilder::Item &i) { return i.path == path; });
        ASSERT_NE(item, builder.items().cend()) << path.toStdString();
        EXPECT_EQ(item->group, Group::excluded) << path.toStdString();
        // An explicit tick must not override an exclusion.
        builder.setTicked(path, true);
        EXPECT_FALSE(builder.isTicked(path)) << path.toStdString();
    }
    EXPECT_TRUE(builder.isTicked(preferences)) << "Preferences itself is not excluded";
    const std::optional<RemovalPlan> plan = builder.plan();
    ASSERT_TRUE(plan);
    for (const QString &path : {cache, support, byHost})
        EXPECT_FALSE(plan->requests.first().paths.contains(path)) << path.toStdString();
    // Of the nine default ticks the cache and the ByHost file drop out, leaving 7. The support
    // folder changes nothing in the count, as it was not ticked to begin with.
    EXPECT_EQ(plan->pathCount, 7);
}
