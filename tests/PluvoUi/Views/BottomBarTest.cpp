/*
 * Takes the bottom bar through the states of its model: nothing picked, one or two picks, a scan
 * under way and a removal, with a notice laid over the summary in between. The fixture writes a
 * small Mac into a temporary folder, loads a model from it and gives the bar a pointer to that
 * model. The bar follows the model's changes by itself, but a change of language is no model
 * change, so the tests call refresh() after switching it. Sizes are compared through
 * Format::bytes(), under the same language as the bar.
 */
#include "Views/BottomBar.h"

#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "Design/UxSpinner.h"
#include "Language/Format.h"
#include "LanguageScope.h"
#include "Platform/PluvoEnvironment.h"
#include "SampleMac.h"
#include "TrashSandbox.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A bar on a model of a small generated Mac, loaded through the real composition root.
class BottomBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary path can lead through a link, as /var does on macOS. Resolving it first
        // gives each file one spelling, which matters because apps are picked by path.
        const QString base = QDir(m_dir.path()).canonicalPath();
        m_sandbox.emplace(base + u"/sandbox"_s);
        const SampleMac mac(base + u"/mac"_s);
        m_editor = mac.app(u"/Applications/Editor.app"_s).id(u"org.example.editor"_s).payload(200'000).write();
        mac.userFolder(u"Caches"_s, u"org.example.editor"_s, 50'000, 2);
        m_viewer = mac.app(u"/Applications/Viewer.app"_s).id(u"org.example.viewer"_s).payload(10'000).write();
        // The fixture creates nothing at the script runner's path, so a removal here has no script
        // runner to start.
        m_paths = {.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = base + u"/no-osascript"_s};
        m_model = PluvoEnvironment::makeModel(m_paths, true);
        await(m_model->load());
        // A fatal failure in SetUp() keeps the test body from running, so the tests can count on a
        // loaded model.
        ASSERT_EQ(m_model->phase().kind, AppListModel::Phase::Case::ready);
        m_bar.emplace(m_model.get());
        m_bar->resize(700, m_bar->sizeHint().height());
        m_bar->show();
    }

    // Picking starts a search for the app's files, and the sum is complete only when that search
    // is over. Tests that compare sizes go through here; the one that looks at the bar during the
    // search calls toggle() itself.
    void pickAndWait(const QString &app)
    {
        m_model->toggle(app);
        ASSERT_TRUE(spinUntil([&] { return !m_model->isScanningSelection(); }));
    }

    // Members are destroyed from the last to the first: the bar goes before the model it points
    // to, the model before the sandbox, and the folder that holds all the files goes last. Keep
    // this order when adding a member.
    QTemporaryDir m_dir;
    std::optional<TrashSandbox> m_sandbox;
    QString m_editor;
    QString m_viewer;
    PluvoEnvironment::Paths m_paths;
    std::unique_ptr<AppListModel> m_model;
    std::optional<BottomBar> m_bar;
};

TEST_F(BottomBarTest, AsksForAPickUntilSomethingIsPicked)
{
    for (const auto &[lang, text] :
        {std::pair {Lang::en, u"Pick the apps to remove"_s}, std::pair {Lang::ko, u"지울 앱을 고르세요"_s}}) {
        const LanguageScope language(lang);
        m_bar->refresh();
        EXPECT_EQ(m_bar->summary()->text(), text);
        EXPECT_EQ(m_bar->summary()->color(), uxInk());
        EXPECT_FALSE(m_bar->removeButton()->isEnabled());
        EXPECT_EQ(m_bar->removeButton()->text(), lang == Lang::en ? u"Move to Trash"_s : u"휴지통으로 보내기"_s);
        EXPECT_TRUE(m_bar->spinner()->isHidden());
        EXPECT_TRUE(m_bar->activity()->isHidden());
    }
}

TEST_F(BottomBarTest, SumsUpThePicksInEachLanguage)
{
    const LanguageScope english(Lang::en);
    pickAndWait(m_editor);
    const AppListModel::Summary picked = m_model->selectedSummary();
    ASSERT_EQ(picked.apps, 1);
    // The bundle's payload is 200'000 and its cache folder was given 50'000, so a sum above
    // 250'000 shows that the leftovers are counted along with the bundle.
    ASSERT_GT(picked.bytes, 250'000);
    EXPECT_EQ(m_bar->summary()->text(), u"1 app · "_s + Format::bytes(picked.bytes));
    EXPECT_TRUE(m_bar->removeButton()->isEnabled());

    pickAndWait(m_viewer);
    EXPECT_EQ(m_bar->summary()->text(), u"2 apps · "_s + Format::bytes(m_model->selectedSummary().bytes));
    {
        const LanguageScope korean(Lang::ko);
        m_bar->refresh();
        EXPECT_EQ(m_bar->summary()->text(), u"앱 2개 · "_s + Format::bytes(m_model->selectedSummary().bytes));
    }

    QSignalSpy remove(&*m_bar, &BottomBar::removeRequested);
    m_bar->removeButton()->click();
    EXPECT_EQ(remove.size(), 1);
}

TEST_F(BottomBarTest, ANoticeTakesThePlaceOfTheSummaryInTheDangerColour)
{
    pickAndWait(m_editor);
    m_bar->setNotice(u"Not an app"_s);
    EXPECT_EQ(m_bar->summary()->text(), u"Not an app"_s);
    EXPECT_EQ(m_bar->summary()->color(), uxDanger());
    // Sent by hand with nothing changed in the model, this makes the bar read its model again
    // while the notice is up.
    Q_EMIT m_model->changed();
    EXPECT_EQ(m_bar->summary()->text(), u"Not an app"_s) << "the notice outlives model changes";
    m_bar->setNotice(std::nullopt);
    // No language is set in this test, so only the end of the summary, the size, is compared.
    EXPECT_TRUE(m_bar->summary()->text().endsWith(Format::bytes(m_model->selectedSummary().bytes)));
    EXPECT_EQ(m_bar->summary()->color(), uxInk());
    // What was done as asked is told, not warned of.
    m_bar->setNotice(u"Asked Editor to quit"_s, BottomBar::Tone::info);
    EXPECT_EQ(m_bar->summary()->text(), u"Asked Editor to quit"_s);
    EXPECT_EQ(m_bar->summary()->color(), uxInk());
}

TEST_F(BottomBarTest, ShowsFindingFilesWhileAPickIsScannedAndOnlyTheSpinnerWhileRemoving)
{
    const LanguageScope english(Lang::en);
    // The real search, held back until the test has looked at the bar.
    auto held = std::make_shared<QSemaphore>();
    // The semaphore starts at zero, so each search waits in acquire() until the test releases it.
    // The search passes the permit on at once, so a single release() lets through however many
    // searches are waiting. The finder and the search share ownership of the semaphore because the
    // model keeps them beyond this statement. The search has to run off the main thread, or
    // toggle() below would block for good.
    m_model->replaceFinder([held, finder = PluvoEnvironment::finder(m_paths, true)](const QList<AppIdentity> &known) {
        const AppListModel::LeftoverSearch search = finder(known);
        return AppListModel::LeftoverSearch([held, search](const AppIdentity &app) {
            held->acquire();
            held->release();
            return search(app);
        });
    });
    m_model->toggle(m_editor);
    // No turn of the event loop lies between toggle() and these checks, so the bar must already
    // have changed when toggle() returns.
    EXPECT_TRUE(m_model->isScanningSelection());
    EXPECT_TRUE(m_bar->spinner()->isVisible());
    EXPECT_TRUE(m_bar->activity()->isVisible());
    EXPECT_EQ(m_bar->activity()->text(), u"Finding files"_s);
    held->release();
    ASSERT_TRUE(spinUntil([&] { return !m_model->isScanningSelection(); }));
    EXPECT_FALSE(m_bar->spinner()->isVisible());
    EXPECT_FALSE(m_bar->activity()->isVisible());

    // While the removal runs the bar shows the spinner alone.
    const std::optional<RemovalPlan> plan = m_model->makeRemovalPlan();
    ASSERT_TRUE(plan);
    // A QCoro task runs at once up to its first suspension, so the model is in the removing phase
    // before anything awaits it. The task is kept and awaited below, once the bar has been looked
    // at.
    QCoro::Task<> removal = m_model->remove(*plan);
    ASSERT_EQ(m_model->phase().kind, AppListModel::Phase::Case::removing);
    EXPECT_TRUE(m_bar->spinner()->isVisible());
    EXPECT_FALSE(m_bar->activity()->isVisible());
    EXPECT_FALSE(m_bar->removeButton()->isEnabled());
    await(std::move(removal));
    EXPECT_EQ(m_model->phase().kind, AppListModel::Phase::Case::done);
    EXPECT_FALSE(QFileInfo::exists(m_editor)) << "the app really went to the Trash";
}

} // namespace
