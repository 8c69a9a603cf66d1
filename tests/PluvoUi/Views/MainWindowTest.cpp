/*
 * Drives the main window as a user would, with clicks and keys, and checks that the list, the
 * filter bar, the detail pane and the model agree afterwards. Each test builds its own
 * WindowHarness and first waits for the list to be ready, because apps load asynchronously and
 * sizes and leftovers follow later. The small lookups at the top turn the detail pane's sections
 * and lines into names or pointers, with null or nothing for what is not there. Widgets are
 * reached through the view, while picks, focus and filter are read from the model.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxElidedLabel.h"
#include "Language/LeftoverWording.h"
#include "Printers.h"
#include "Views/AppListItemModel.h"
#include "Views/AppListView.h"
#include "Views/AppRowsView.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/FilterBar.h"
#include "Views/Hairline.h"
#include "Views/PathCheckBox.h"
#include "Views/PathLine.h"
#include "Views/SegmentButton.h"
#include "WindowHarness.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Hit = AppRowDelegate::Hit;

// A section's id is the app's path. The part after the last slash loses its last four characters,
// so ".../Alpha.app" gives "Alpha"; the ids must therefore end in ".app".
QStringList sectionNames(const DetailView &detail)
{
    QStringList ids;
    for (const DetailSection *section : detail.sections())
        ids.append(section->id().section(u'/', -1).chopped(4));
    return ids;
}

// Matches the whole id, which is the bundle's path and not the app's name. Null when the pane has
// no such section, as before its app is picked or focused.
DetailSection *section(const DetailView &detail, const QString &id)
{
    for (DetailSection *candidate : detail.sections()) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

// Whether the app's section says it is not picked; nothing when the app has no section, so that a
// missing section fails the test instead of ending the whole run.
std::optional<bool> showsNotSelected(const WindowHarness &window, const QString &name)
{
    const DetailSection *shown = section(window.detail(), window.bundle(name));
    return shown ? std::optional(shown->showsNotSelected()) : std::nullopt;
}

// Null is a useful answer here: tests take it as proof that a path has no line with a checkbox.
PathLine *pathLine(const DetailSection &section, const QString &path)
{
    for (PathLine *line : section.pathLines()) {
        if (line->path() == path)
            return line;
    }
    return nullptr;
}

} // namespace

TEST(MainWindow, ListLoadsAndSizesArriveAsPreparationRuns)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // The panes page replaces whatever is shown while loading, so this tells that the window has
    // switched over.
    EXPECT_EQ(window.view().currentPage(), window.view().panesPage());
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Runner"_s}));
    EXPECT_EQ(window.list().filterBar()->allSegment()->text(), u"All 4"_s);
    // The two are Alpha and Beta, which the search test below lists by name.
    EXPECT_EQ(window.list().filterBar()->unusedSegment()->text(), u"Unused 2"_s);

    // Ready comes before sized: the list can be used while sizes are still being measured.
    ASSERT_TRUE(window.waitUntilSized());
    for (const QString &name : window.shownApps())
        EXPECT_FALSE(window.row(name).data(AppListItemModel::sizeRole).toString().isEmpty()) << name.toStdString();
    EXPECT_EQ(window.row(u"Alpha"_s).data(AppListItemModel::statusColorRole).toInt(),
        int(AppListItemModel::StatusColor::accent));
    EXPECT_EQ(window.row(u"Gamma"_s).data(AppListItemModel::statusRole).toString(), u"Used recently"_s);
}

TEST(MainWindow, AnyNonBlankSearchHidesFilterBarAndSummaryAndBlanksBringThemBack)
{
    struct SearchCase {
        QString typed;
        bool searching;
        QStringList shown;
    };
    // The unused filter is on: a search looks through every app, blanks leave the filter as it was.
    const QStringList unused {u"Alpha"_s, u"Beta"_s};
    // The query keeps its blanks as typed, so they are dropped only when matching: "  gam  " finds
    // Gamma. Lower case "g" finding "Gamma" shows that case does not count. A query of blanks
    // alone is no search.
    const SearchCase cases[] = {
        {u"g"_s, true, {u"Gamma"_s}},
        {u"R"_s, true, {u"Runner"_s}},
        {u"gam"_s, true, {u"Gamma"_s}},
        {u"  gam  "_s, true, {u"Gamma"_s}},
        {u" b"_s, true, {u"Beta"_s}},
        {u"z"_s, true, {}},
        {u" "_s, false, unused},
        {u"   "_s, false, unused},
    };
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // With this filter on, blanks must bring back two apps. Under the filter for all apps, a
    // filter lost during a search would go unnoticed.
    QTest::mouseClick(window.list().filterBar()->unusedSegment(), Qt::LeftButton);
    EXPECT_EQ(window.model().filter(), ListFilter::unused);
    EXPECT_TRUE(window.list().unusedSummary()->isVisible());
    EXPECT_EQ(window.shownApps(), unused);

    for (const SearchCase &search : cases) {
        SCOPED_TRACE("typed \"" + search.typed.toStdString() + '"');
        // keyClicks adds to what the field holds, so each case has to start from an empty field.
        window.view().searchField()->clear();
        QTest::keyClicks(window.view().searchField(), search.typed);
        EXPECT_EQ(window.model().query(), search.typed);
        EXPECT_EQ(window.list().filterBar()->isVisible(), !search.searching);
        EXPECT_EQ(window.list().unusedSummary()->isVisible(), !search.searching);
        EXPECT_EQ(window.shownApps(), search.shown);
        // When a search finds nothing, just the text shows. The button that leads to all apps
        // belongs to an empty unused filter, as in the next test.
        if (search.shown.isEmpty()) {
            EXPECT_EQ(window.list().emptyText(), u"No apps match"_s);
            EXPECT_FALSE(window.list().showAllButton()->isVisible());
        }
    }
}

TEST(MainWindow, UnusedFilterWithoutUnusedAppsOffersAllApps)
{
    // This harness has no app that counts as unused, so switching to the unused filter empties the
    // list.
    WindowHarness window(Lang::en, WindowHarness::Unused::none);
    ASSERT_TRUE(window.waitUntilReady());
    QTest::mouseClick(window.list().filterBar()->unusedSegment(), Qt::LeftButton);
    EXPECT_TRUE(window.shownApps().isEmpty());
    EXPECT_EQ(window.list().emptyText(), u"No apps unused for 6+ months"_s);
    EXPECT_FALSE(window.list().unusedSummary()->isVisible());
    ASSERT_TRUE(window.list().showAllButton()->isVisible());

    // The button has to change the model's filter and the checked segment together, or the bar
    // would show a filter that is not in force.
    QTest::mouseClick(window.list().showAllButton(), Qt::LeftButton);
    EXPECT_EQ(window.model().filter(), ListFilter::all);
    EXPECT_TRUE(window.list().filterBar()->allSegment()->isChecked());
    EXPECT_EQ(window.shownApps().size(), 4);
}

TEST(MainWindow, SelectAllPicksTheUnusedAppsOnlyWhenReady)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // With the unused filter on, picking everything means Alpha and Beta and leaves out the other
    // two apps.
    QTest::mouseClick(window.list().filterBar()->unusedSegment(), Qt::LeftButton);
    UxButton *selectAll = window.list().selectAllButton();
    ASSERT_TRUE(selectAll->isEnabled());
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_EQ(window.model().selected(), (QSet<QString> {window.bundle(u"Alpha"_s), window.bundle(u"Beta"_s)}));
    // The pick must also reach the row's check state, which is what the list draws.
    EXPECT_EQ(window.row(u"Alpha"_s).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Loading again leaves the phase `ready` until the list is back.
    const auto reload = [](AppListModel *model) -> QCoro::Task<> { co_await model->load(); };
    // Started without being awaited, so control returns at the first suspension with the phase at
    // loading. Awaiting it here would skip the very state to be checked.
    reload(&window.model());
    ASSERT_EQ(window.model().phase().kind, AppListPhase::Case::loading);
    EXPECT_FALSE(selectAll->isEnabled());
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_TRUE(selectAll->isEnabled());
}

TEST(MainWindow, PickedAppsShowTheirSectionsInPickOrderAndTheFocusedOneLast)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    EXPECT_EQ(window.detail().hintText(), u"Pick an app to see the files that go with it"_s);
    EXPECT_TRUE(window.detail().sections().isEmpty());

    // Beta is picked before Alpha, against the list's order, so the sections can only match by
    // following the order of picking.
    window.click(u"Beta"_s, Hit::checkbox);
    window.click(u"Alpha"_s, Hit::checkbox);
    EXPECT_EQ(sectionNames(window.detail()), (QStringList {u"Beta"_s, u"Alpha"_s}));

    // A click on the row focuses without picking. Gamma therefore gets a section after the picked
    // ones, marked as not selected.
    window.click(u"Gamma"_s, Hit::row);
    EXPECT_EQ(window.model().focused(), window.bundle(u"Gamma"_s));
    EXPECT_EQ(sectionNames(window.detail()), (QStringList {u"Beta"_s, u"Alpha"_s, u"Gamma"_s}));
    // An empty optional equals neither true nor false, so a missing section fails either
    // comparison.
    EXPECT_EQ(showsNotSelected(window, u"Gamma"_s), true);
    EXPECT_EQ(showsNotSelected(window, u"Alpha"_s), false);

    // Picking the app already shown last keeps its section and only removes the mark.
    window.click(u"Gamma"_s, Hit::checkbox);
    EXPECT_EQ(showsNotSelected(window, u"Gamma"_s), false);

    // Unpicking the first moves the others up, with one divider left between them.
    window.click(u"Beta"_s, Hit::checkbox);
    EXPECT_EQ(sectionNames(window.detail()), (QStringList {u"Alpha"_s, u"Gamma"_s}));
    // Only direct children of the box count, so a hairline drawn inside a section is not taken for
    // a divider. Two sections need one divider between them.
    const QWidget *box = window.detail().sections().constFirst()->parentWidget();
    EXPECT_EQ(box->findChildren<Hairline *>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST(MainWindow, DetailSectionGroupsTheLeftoversAndUntickingChangesTheSizeAtOnce)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    window.click(u"Alpha"_s, Hit::checkbox);
    const QString alpha = window.bundle(u"Alpha"_s);
    // The section can be there before the search for leftovers has ended, so the wait is for the
    // cache's line and not just for the section.
    ASSERT_TRUE(spinUntil([&] {
        const DetailSection *shown = section(window.detail(), alpha);
        return shown && pathLine(*shown, window.alphaCache());
    }));
    DetailSection *alphaSection = section(window.detail(), alpha);
    // The app's own bundle is a line among its leftovers.
    EXPECT_TRUE(pathLine(*alphaSection, alpha));
    EXPECT_TRUE(pathLine(*alphaSection, window.alphaSupport()));
    // Items left in place have no checkbox.
    EXPECT_FALSE(pathLine(*alphaSection, window.alphaSystemItem()));

    // The text is kept to compare with, so the test does not depend on how many bytes the files
    // take.
    const QString before = alphaSection->sizeText();
    PathLine *cache = pathLine(*alphaSection, window.alphaCache());
    // The full path and why the item was found travel together.
    const QString why
        = LeftoverWording::reason({.rule = LeftoverReason::Rule::bundleIdentifier, .key = u"com.example.alpha"_s});
    EXPECT_EQ(cache->findChild<UxElidedLabel *>()->toolTip(), window.alphaCache() + u'\n' + why);
    EXPECT_EQ(cache->checkBox()->accessibleDescription(), cache->sizeText() + u" · "_s + why)
        << "read with its size, as it is drawn";
    ASSERT_TRUE(cache->checkBox()->isChecked());
    QTest::mouseClick(cache->checkBox(), Qt::LeftButton);
    EXPECT_FALSE(cache->checkBox()->isChecked());
    EXPECT_NE(alphaSection->sizeText(), before);
    // The first row is Alpha. The unticked path is stored in the model, so what is later removed
    // follows it and not just the widget.
    EXPECT_TRUE(window.model().rows().first().unchecked.contains(window.alphaCache()));
    // The same widget must still be there: the section updates in place. A rebuilt line would lose
    // the keyboard focus and leave `cache` dangling for the click below.
    EXPECT_EQ(pathLine(*alphaSection, window.alphaCache()), cache);

    // Ticking again must give exactly the first size, so nothing is lost or counted twice on the
    // way.
    QTest::mouseClick(cache->checkBox(), Qt::LeftButton);
    EXPECT_EQ(alphaSection->sizeText(), before);
}

TEST(MainWindow, RunningAppCannotBePickedAndQuitEndsIt)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // This index holds only until the model changes. After quitting, the row is looked up again by
    // name.
    const QModelIndex runner = window.row(u"Runner"_s);
    ASSERT_TRUE(runner.data(AppListItemModel::runningRole).toBool());
    EXPECT_EQ(runner.data(AppListItemModel::statusRole).toString(), u"Running"_s);
    EXPECT_FALSE(runner.flags().testFlag(Qt::ItemIsUserCheckable));

    // The click lands where the checkbox would be, and a running app must ignore it.
    window.click(u"Runner"_s, Hit::checkbox);
    EXPECT_FALSE(window.model().selected().contains(window.bundle(u"Runner"_s)));

    window.click(u"Runner"_s, Hit::quit);
    // Quitting ends a real state outside the view, so the row changes some time after the click;
    // the wait allows five seconds.
    ASSERT_TRUE(spinUntil([&] { return !window.row(u"Runner"_s).data(AppListItemModel::runningRole).toBool(); }, 5000));
    EXPECT_NE(window.row(u"Runner"_s).data(AppListItemModel::statusRole).toString(), u"Running"_s);
    // Once it no longer runs, the app can be picked without loading the list again.
    EXPECT_TRUE(window.row(u"Runner"_s).flags().testFlag(Qt::ItemIsUserCheckable));
}

TEST(MainWindow, ArrowsMoveTheFocusAndSpacePicks)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // Tabbing into the list puts the keyboard on its first row, which shows that app's files.
    window.rows().setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.model().focused(), window.bundle(u"Alpha"_s));
    // Moving with the arrows changes the focus alone; nothing is picked until Space.
    QTest::keyClick(&window.rows(), Qt::Key_Down);
    EXPECT_EQ(window.model().focused(), window.bundle(u"Beta"_s));
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    EXPECT_EQ(window.model().selected(), QSet<QString> {window.bundle(u"Beta"_s)});
    // Space toggles, so a second press on the same row takes the pick back.
    QTest::keyClick(&window.rows(), Qt::Key_Space);
    EXPECT_TRUE(window.model().selected().isEmpty());
}
