/*
 * Takes a window through being denied, and later given, access to protected folders. A shared
 * switch decides what the folder probe answers, and the tests act as the user: they dismiss the
 * access sheet, ask for it again from the detail pane, or come back to the application after
 * granting access. The outcome is read from the sheet, the rows' scans and the removal plan. Much
 * of this happens later in the event loop, so the tests wait for a state before they check it.
 */
#include "CoroTest.h"
#include "Design/UxButton.h"
#include "Design/UxLinkButton.h"
#include "Printers.h"
#include "Views/AccessView.h"
#include "Views/DetailSection.h"
#include "Views/DetailView.h"
#include "Views/SheetHost.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Hit = AppRowDelegate::Hit;

// Stands in for the system's answer to listing a protected folder; flipped when the user grants access.
struct AccessSwitch {
    // Shared with the probe's function, so a flip made after the window was built still reaches
    // it. Atomic, so that the probe may read it from another thread.
    std::shared_ptr<std::atomic<bool>> granted = std::make_shared<std::atomic<bool>>(false);

    FullDiskAccessProbe::Listing listing() const
    {
        return [granted = granted](const QString &) { return granted->load() ? 0 : EPERM; };
    }
};

// The platform's notice that the application became active again, as after coming back from
// System Settings.
void becomeActive()
{
    // Sends the signal by hand: whatever is connected to it runs, while the application's real
    // state stays as it was.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
}

// Waits until the sheet is visible and active, since key presses and focus depend on that. Null
// means it did not come up in time or holds something other than an AccessView.
AccessView *shownAccessSheet(const WindowHarness &window)
{
    SheetHost *host = window.view().accessSheet();
    if (!spinUntil([&] { return host->isVisible(); }) || !QTest::qWaitForWindowActive(host))
        return nullptr;
    return qobject_cast<AccessView *>(host->content());
}

// False also when Alpha is not listed or has no scan yet, so a false answer alone does not prove
// that the containers were searched.
bool alphaScanSkipped(const WindowHarness &window)
{
    const auto &rows = window.model().rows();
    const auto alpha = std::find_if(
        rows.cbegin(), rows.cend(), [&](const AppRow &row) { return row.id() == window.bundle(u"Alpha"_s); });
    return alpha != rows.cend() && alpha->scan && alpha->scan->skippedForPermission;
}

TEST(AccessFlow, DeniedAtStartUpShowsTheSheetAndLaterLetsTheListLoad)
{
    const AccessSwitch access;
    WindowHarness window({.listing = access.listing()});
    AccessView *sheet = shownAccessSheet(window);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(window.view().showingAccess());
    EXPECT_FALSE(window.view().canReadContainers());

    // The list comes up behind the sheet; no text cursor blinks there while the sheet asks.
    ASSERT_TRUE(window.waitUntilReady());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.top().focusWidget(), nullptr) << "nothing behind the sheet takes the focus";

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !window.view().accessSheet()->isVisible(); }));
    EXPECT_FALSE(window.view().showingAccess());
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == window.view().searchField(); }))
        << "the list's work starts in the search field once the sheet is gone";
    ASSERT_TRUE(window.waitUntilSized());
    EXPECT_EQ(window.shownApps(), (QStringList {u"Alpha"_s, u"Beta"_s, u"Gamma"_s, u"Runner"_s}));
    EXPECT_TRUE(alphaScanSkipped(window)) << "the containers are left unsearched";
}

TEST(AccessFlow, TurnOnInTheDetailPaneShowsTheSheetAgain)
{
    const AccessSwitch access;
    WindowHarness window({.listing = access.listing()});
    AccessView *sheet = shownAccessSheet(window);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->laterButton(), Qt::LeftButton);
    ASSERT_TRUE(window.waitUntilSized());

    window.click(u"Alpha"_s, Hit::checkbox);
    DetailSection *section = window.detail().sections().value(0);
    ASSERT_TRUE(section);
    UxLinkButton *turnOn = nullptr;
    for (UxLinkButton *link : section->findChildren<UxLinkButton *>()) {
        if (link->text() == u"Turn on"_s)
            turnOn = link;
    }
    ASSERT_TRUE(turnOn);
    QTest::mouseClick(turnOn, Qt::LeftButton);
    EXPECT_TRUE(shownAccessSheet(window));
    EXPECT_TRUE(window.view().showingAccess());
}

TEST(AccessFlow, ActivationWithAccessClosesTheSheetAndSearchesTheContainers)
{
    const AccessSwitch access;
    WindowHarness window({.listing = access.listing()});
    ASSERT_TRUE(shownAccessSheet(window));
    ASSERT_TRUE(window.waitUntilSized());
    ASSERT_TRUE(alphaScanSkipped(window));

    // Still denied: nothing changes.
    becomeActive();
    // There is no event to wait for when nothing should change, so the test gives a wrong reaction
    // 100 ms to show itself.
    QTest::qWait(100);
    EXPECT_TRUE(window.view().accessSheet()->isVisible());
    EXPECT_FALSE(window.view().canReadContainers());

    // Granted before the notice is sent, or the check it sets off could still read a denial.
    access.granted->store(true);
    becomeActive();
    EXPECT_TRUE(spinUntil([&] { return !window.view().accessSheet()->isVisible(); }));
    EXPECT_FALSE(window.view().showingAccess());
    EXPECT_TRUE(window.view().canReadContainers());
    // Alpha counts as not skipped while its scan is missing, so the wait also asks for a finished
    // scan in each row.
    ASSERT_TRUE(spinUntil([&] {
        const auto &rows = window.model().rows();
        return std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); })
            && !alphaScanSkipped(window);
    }));
    window.click(u"Alpha"_s, Hit::checkbox);
    ASSERT_EQ(window.model().selected().size(), 1);
    const QStringList paths = window.model().makeRemovalPlan()->requests.first().paths;
    EXPECT_TRUE(paths.contains(window.alphaContainer()));
}

} // namespace
