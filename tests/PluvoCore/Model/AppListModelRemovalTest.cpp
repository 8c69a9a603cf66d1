/*
 * Follows apps from being dropped on the model, through the removal plan, to the finished removal
 * and its report. A drop or a removal takes effect only in the ready phase, and a plan exists only
 * once every picked app has been scanned, which is why the tests wait for canRemove before they
 * ask for one. The fixture lists two apps and knows a third outside the list, so a drop can hit an
 * existing row or add a new one. Gates hold the remover and the journal to make the phases in
 * between visible.
 */
#include "Language/Lang.h"
#include "ModelHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Phase = AppListModel::Phase;

const AppIdentity listed = ModelHarness::app(u"Listed"_s);
const AppIdentity other = ModelHarness::app(u"Other"_s);
const AppIdentity outside {
    .url = u"/Users/me/Downloads/Outside.app"_s, .bundleID = u"com.example.outside"_s, .name = u"Outside"_s};

class AppListModelRemoval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is global state and the tests compare message texts, so it is fixed to
        // English here and put back in TearDown for the tests that follow.
        m_lang = Lang::current();
        Lang::setCurrent(Lang::en);
        // Identities are found by path. A dropped bundle without an entry here counts as one whose
        // information cannot be read.
        h.identities = {{listed.url, listed}, {other.url, other}, {outside.url, outside}};
        h.scans = {
            {listed.url,
                {.items = {{u"/L/listed"_s, LeftoverKind::exact()}, {u"/L/listed-sys"_s, LeftoverKind::systemArea()}}}},
            {outside.url, {.items = {{u"/L/outside"_s, LeftoverKind::nameMatch()}}}}};
        h.sizes = {{listed.url, 100}, {u"/L/listed"_s, 10}, {outside.url, 1000}, {u"/L/outside"_s, 1}};
        h.loadApps({listed, other});
    }
    void TearDown() override { Lang::setCurrent(m_lang); }

    DropResult drop(const QStringList &paths) { return await(h.model().drop(paths)); }

    ModelHarness h;
    Lang m_lang = Lang::ko;
};

} // namespace

TEST_F(AppListModelRemoval, DropOutsideReadyChangesNothing)
{
    // Holding the catalog keeps the model in its loading phase while the drop arrives. Even an app
    // that is already listed is then not picked.
    h.catalogGate = std::make_shared<Gate>();
    auto loading = h.model().load();
    EXPECT_EQ(drop({listed.url}), DropResult::added(0));
    h.catalogGate->open();
    await(std::move(loading));
    EXPECT_TRUE(h.model().selected().isEmpty());
}

TEST_F(AppListModelRemoval, DropMessagesFollowTheBundlesOfTheDrop)
{
    const QString system = u"/System/Applications/Chess.app"_s;
    const QString image = u"/Volumes/Installer/Thing.app"_s;
    const QString unreadable = u"/Applications/Broken.app"_s;
    h.rejections = {{system, SafetyRejection::systemApp}, {image, SafetyRejection::diskImage}};

    // None of these counts as an app, so the answer is that nothing was added, not a rejection.
    // The suffix is matched with its case, which leaves Upper.APP out.
    EXPECT_EQ(drop({u"/Users/me/notes.txt"_s, u"/Users/me/Folder"_s, u"/Users/me/Upper.APP"_s}), DropResult::added(0));
    EXPECT_EQ(drop({system}), DropResult::rejected(u"Apps that are part of macOS can't be removed"_s));
    // Two bundles are turned down for different reasons but only one message is given, here the
    // one for the disk image.
    EXPECT_EQ(drop({system, image}), DropResult::rejected(u"Apps inside a disk image can't be removed"_s));
    EXPECT_EQ(drop({unreadable}), DropResult::rejected(u"Couldn't read this app's information"_s));
    EXPECT_TRUE(h.model().selected().isEmpty());
    // One accepted app is enough: the result gives the number added and does not mention the
    // rejected bundle.
    EXPECT_EQ(drop({system, listed.url}), DropResult::added(1));

    Lang::setCurrent(Lang::ko);
    // The bundle still has no identity, yet the message is now the general one for a rejection and
    // no longer the one about unreadable information.
    h.rejections.insert(unreadable, SafetyRejection::symlinkEscapes);
    EXPECT_EQ(drop({unreadable}), DropResult::rejected(u"이 항목은 지울 수 없습니다"_s));
}

TEST_F(AppListModelRemoval, DropOfAListedAppPicksAndFocusesWithoutInvalidating)
{
    h.prepare(other.id());
    h.model().toggle(listed.id());
    // Picking an app starts its preparation without a call to prepare, and canRemove turns true
    // once the scan is in.
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));

    EXPECT_EQ(drop({listed.url}), DropResult::added(1)) << "an app already picked still counts";
    EXPECT_EQ(h.model().rows().size(), 2);
    // The set of known apps has not changed, so the scan of a row that is not even picked remains
    // valid. A new app would have cleared it.
    EXPECT_TRUE(h.model().rows()[1].scan.has_value()) << "nothing was invalidated";
    EXPECT_EQ(h.model().pickOrder(), QStringList {listed.id()});
    EXPECT_EQ(h.model().focused(), listed.id());
}

TEST_F(AppListModelRemoval, DropOfANewAppAppendsARowAndPreparesEveryPickAgain)
{
    h.lastUsed.insert(outside.url, ModelHarness::daysAgo(1));
    h.prepare(other.id());
    h.model().toggle(listed.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    h.model().setFilter(ListFilter::unused);
    // Stands at two here, for other and listed.
    const int scansBefore = h.scanCount;

    // The new app changes what every scan was checked against, so all rows lose theirs. The drop
    // itself prepares only the picks, listed and outside.
    EXPECT_EQ(drop({outside.url}), DropResult::added(1));

    ASSERT_EQ(h.model().rows().size(), 3);
    const AppRow &added = h.model().rows()[2];
    EXPECT_EQ(added.app, outside);
    EXPECT_EQ(added.lastUsed, ModelHarness::daysAgo(1));
    EXPECT_FALSE(added.isRunning);
    EXPECT_TRUE(h.model().rows()[0].scan.has_value()) << "the picks were prepared again before returning";
    EXPECT_TRUE(added.scan.has_value());
    EXPECT_EQ(h.model().focused(), outside.id());
    // Used one day ago, the new app would not pass the unused filter, so the filter is lifted to
    // show the row that has just been focused.
    EXPECT_EQ(h.model().filter(), ListFilter::all) << "a recently used pick cannot stay hidden by the filter";

    EXPECT_TRUE(spinUntil([&] { return h.model().rows()[1].scan.has_value(); }))
        << "the background preparation measures the rows the drop emptied again";
    spinUntil([] { return false; }, 200);
    // The three are listed and outside by the drop and other by the background walk.
    EXPECT_EQ(h.scanCount, scansBefore + 3) << "the picks prepared by the drop are not prepared twice";
}

TEST_F(AppListModelRemoval, ADropOvertakenByAReloadRestartsNoPreparation)
{
    h.sizeGate = std::make_shared<Gate>();
    auto dropping = h.model().drop({outside.url});
    // The drop has added its row and is now held while measuring it, so the reload replaces the
    // list under it.
    ASSERT_TRUE(spinUntil([&] { return h.sizeGate->waiting() == 1; }));

    auto reload = h.model().load();
    h.sizeGate->open();
    await(std::move(reload));
    // The drop still reports the app it added, although the reload has since replaced the list and
    // the scan result was discarded.
    EXPECT_EQ(await(std::move(dropping)), DropResult::added(1));
    spinUntil([] { return false; }, 200);

    EXPECT_EQ(h.scanCount, 1) << "only the drop's own pick was prepared";
    for (const AppRow &row : h.model().rows())
        EXPECT_EQ(row.scan, std::nullopt);
}

TEST_F(AppListModelRemoval, PlanTakesTickedPathsBundleFirstWithTheirSizes)
{
    EXPECT_EQ(h.model().makeRemovalPlan(), std::nullopt) << "nothing picked";
    EXPECT_EQ(drop({outside.url}), DropResult::added(1));
    h.model().toggle(listed.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    // The bundle itself can be unticked while its leftovers stay planned, so a request need not
    // contain the app's own path.
    h.model().setChecked(listed.url, listed.id(), false);

    const auto plan = h.model().makeRemovalPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(
        plan->requests, (QList<RemovalRequest> {{listed, {u"/L/listed"_s}}, {outside, {outside.url, u"/L/outside"_s}}}))
        << "row order, not pick order; the unticked bundle and the system item are left out";
    EXPECT_EQ(plan->appNames, (QStringList {u"Listed"_s, u"Outside"_s}));
    EXPECT_EQ(plan->appCount(), 2);
    EXPECT_EQ(plan->pathCount, 3);
    // 10 for the leftover of listed, 1000 for the outside bundle and 1 for its leftover.
    EXPECT_EQ(plan->bytes, 1011);
    EXPECT_EQ(plan->sizes, (QMap<QString, qint64> {{u"/L/listed"_s, 10}, {outside.url, 1000}, {u"/L/outside"_s, 1}}));

    h.model().setChecked(u"/L/listed"_s, listed.id(), false);
    // Toggling a picked app unpicks it. listed is still picked but has no ticked path left, and a
    // plan without paths is no plan.
    h.model().toggle(outside.id());
    EXPECT_EQ(h.model().makeRemovalPlan(), std::nullopt) << "every path of every pick is unticked";
}

TEST_F(AppListModelRemoval, RelatedItemsAreLeftOutUntilTickedThenPlannedLastWithTheirSizes)
{
    const LeftoverReason why {LeftoverReason::Rule::sameMaker, u"com.example"_s};
    // Replacing the scan after loading is enough, since it is first read when the pick below
    // starts the preparation.
    h.scans[other.url] = {.items = {{u"/L/other"_s, LeftoverKind::exact()}},
        .related = {{u"/L/other-maker"_s, why}, {u"/L/other-team"_s, why}}};
    h.sizes.insert({{other.url, 100}, {u"/L/other"_s, 10}, {u"/L/other-maker"_s, 5}, {u"/L/other-team"_s, 7}});
    h.model().toggle(other.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    const AppRow row = *h.model().focusedRow();
    EXPECT_EQ(row.bytes.size(), 2) << "the app's own sizes leave the related items out";
    EXPECT_EQ(row.totalBytes(), 110);
    // Related sizes are measured but kept apart: totalBytes is 100 + 10, while bytesOf still finds
    // the 7.
    EXPECT_EQ(row.bytesOf(u"/L/other-team"_s), 7);
    EXPECT_EQ(h.model().makeRemovalPlan()->requests.first().paths, (QStringList {other.url, u"/L/other"_s}));

    h.model().setChecked(u"/L/other-team"_s, other.id(), true);
    // The same path ticked for an app that is not picked adds nothing, so the sum stays 100 + 10 +
    // 7 = 117.
    h.model().setChecked(u"/L/other-team"_s, listed.id(), true);
    const auto plan = h.model().makeRemovalPlan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->requests.first().paths, (QStringList {other.url, u"/L/other"_s, u"/L/other-team"_s}));
    EXPECT_EQ(plan->bytes, 117);
    EXPECT_EQ(h.model().selectedSummary().bytes, 117);

    h.model().setChecked(u"/L/other-team"_s, other.id(), false);
    EXPECT_EQ(h.model().makeRemovalPlan()->pathCount, 2);
}

TEST_F(AppListModelRemoval, PlanWaitsForEveryPickToBeScanned)
{
    h.sizeGate = std::make_shared<Gate>();
    h.model().toggle(listed.id());
    // The pick has been made, but its sizes are held at the gate and the row has no scan yet.
    EXPECT_EQ(h.model().makeRemovalPlan(), std::nullopt);
    h.sizeGate->open();
    ASSERT_TRUE(spinUntil([&] { return h.model().makeRemovalPlan().has_value(); }));
}

TEST_F(AppListModelRemoval, RemoveMovesThroughRemovingToDoneCountingOnlyTrashedBytes)
{
    h.model().toggle(listed.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    const RemovalPlan plan = *h.model().makeRemovalPlan();
    // Paths not named here are moved to the trash, so the bundle succeeds and only its leftover
    // fails.
    h.trashResult = {{u"/L/listed"_s, TrashOutcome::failed(u"busy"_s)}};
    h.removerGate = std::make_shared<Gate>();

    auto removing = h.model().remove(plan);
    EXPECT_EQ(h.model().phase(), Phase::removing());
    EXPECT_EQ(drop({other.url}), DropResult::added(0));
    h.removerGate->open();
    await(std::move(removing));

    ASSERT_EQ(h.removals.size(), 1);
    EXPECT_EQ(h.removals[0], plan.requests);
    RemovalReport expected;
    expected.trashed = {listed.url};
    expected.failed = {{u"/L/listed"_s, u"busy"_s}};
    // What stays: the item in the system area; the failed one is told among what did not move.
    expected.leftBehind = {{listed.url,
        {{.path = u"/L/listed-sys"_s, .reason = LeftBehindItem::Reason::needsAdministrator, .sharedWith = {}}}}};
    // 110 bytes were planned, but the 10 of the failed leftover are not counted as freed.
    EXPECT_EQ(h.model().phase(), Phase::done(expected, 100));
    EXPECT_EQ(h.model().selected(), QSet<QString> {listed.id()}) << "no reload after a removal";

    // The phase is still done, so even a valid plan does not reach the remover again.
    await(h.model().remove(plan));
    EXPECT_EQ(h.removals.size(), 1) << "a second removal outside ready does nothing";
}

TEST_F(AppListModelRemoval, TheRemovalIsJournaledBeforeItsReportIsShown)
{
    h.model().toggle(listed.id());
    ASSERT_TRUE(spinUntil([&] { return h.model().canRemove(); }));
    const RemovalPlan plan = *h.model().makeRemovalPlan();
    h.journalGate = std::make_shared<Gate>();
    h.journalPath = u"/data/removals/1.json"_s;

    auto removing = h.model().remove(plan);
    // The journal has received the report but has not finished with it, which is the moment when
    // the phase must not yet be done.
    ASSERT_TRUE(spinUntil([&] { return h.journaled.size() == 1; }));
    EXPECT_EQ(h.model().phase(), Phase::removing()) << "the report waits for the journal";
    h.journalGate->open();
    await(std::move(removing));

    const Phase done = h.model().phase();
    EXPECT_EQ(done.kind, Phase::Case::done);
    // What was journaled equals what is shown, so nothing may be added to the report after it has
    // been handed to the journal.
    EXPECT_EQ(h.journaled, QList<RemovalReport> {done.report});
    EXPECT_EQ(done.journal, h.journalPath);
}
