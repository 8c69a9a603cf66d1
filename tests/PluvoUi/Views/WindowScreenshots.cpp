/*
 * Drives the main view through a full scan of the demo Mac and saves pictures of it, two for each
 * language. For each language it sets the language, builds a fresh view, waits for the scans,
 * narrows the list to unused apps, picks them all and focuses the first. Only then does it switch
 * appearances and grab the same view twice. The language is shared by the whole process, so the
 * old one is put back at the end.
 */
#include "AppearanceScope.h"
#include "CoroTest.h"
#include "DemoMac.h"
#include "Language/Lang.h"
#include "Views/AppListView.h"
#include "Views/FilterBar.h"
#include "Views/MainView.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Renders the list and the detail pane of the demo Mac in both languages and both appearances
// into the folder named by PLUVO_SCREENSHOT_DIR, for people to look at; skipped without it.
TEST(WindowScreenshots, ListAndDetailInBothLanguagesAndAppearances)
{
    const QString folder = qEnvironmentVariable("PLUVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set PLUVO_SCREENSHOT_DIR to write the screenshots";
    QDir().mkpath(folder);
    const DemoMac demo;
    ASSERT_TRUE(demo.isValid());
    const Lang previous = Lang::current();
    for (const Lang lang : {Lang(Lang::en), Lang(Lang::ko)}) {
        Lang::setCurrent(lang);
        MainView view({.root = demo.mac().systemRoot(), .home = demo.mac().home()});
        view.resize(1040, 680);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(spinUntil(
            [&] {
                // The ready phase alone is not enough: rows may still lack their scan, and the
                // pictures would show unfinished entries.
                const auto &rows = view.model().rows();
                return view.model().phase().kind == AppListPhase::Case::ready
                    && std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
            },
            60000));
        view.model().setFilter(ListFilter::unused);
        view.model().selectAllUnused();
        // The first id is focused below, so an empty pick has to stop the test here.
        const QStringList ids = view.model().pickOrder();
        ASSERT_FALSE(ids.isEmpty());
        view.model().focus(ids.first());
        QTest::qWait(400);
        for (const bool dark : {false, true}) {
            const AppearanceScope appearance(dark);
            // Gives the event loop time to repaint in the new appearance before the grab.
            QTest::qWait(50);
            const QString name = lang.rawValue() + (dark ? u"-dark"_s : u"-light"_s) + u".png"_s;
            EXPECT_TRUE(view.grab().save(folder + u'/' + name));
        }
    }
    Lang::setCurrent(previous);
}
