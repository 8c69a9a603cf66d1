/*
 * Checks the menu command that looks for a newer version, from its title to the page it opens. A
 * loopback feed serves a small appcast, AppUpdater gets its address through a made-up environment,
 * and the command reports through an Alerting object that records the alert and returns a fixed
 * answer. URLs that would go to the browser are caught by a handler. The tests trigger the
 * command, wait for the recorded alert and then compare alerts, URLs and the enabled state.
 */
#include "Views/CheckForUpdatesView.h"

#include "CoroTest.h"
#include "Language/Lang.h"
#include "LoopbackFeed.h"
#include "Platform/AppUpdater.h"

#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString installed = u"/Applications/Trellow Pluvo.app"_s;

// Replaces the dialog: show() returns at once with the answer given at construction, so no test
// waits for a click. The answer is a button's position; with the buttons "Open Download Page" and
// "Later", 0 opens the page and 1 declines.
class RecordingAlerts final : public Alerting
{
public:
    explicit RecordingAlerts(int answer)
        : m_answer(answer)
    { }
    int show(const Alert &alert) override
    {
        shown.append(alert);
        return m_answer;
    }
    QList<Alert> shown;

private:
    int m_answer;
};

// Stands in for the browser: every URL the view asks to open lands here.
class OpenedUrls final : public QObject
{
    Q_OBJECT

public:
    OpenedUrls()
    {
        // Handlers are registered per scheme for the whole process, and the slot is looked up by
        // its name at run time. Renaming open() without changing these strings would still compile
        // but catch nothing.
        QDesktopServices::setUrlHandler(u"http"_s, this, "open");
        QDesktopServices::setUrlHandler(u"https"_s, this, "open");
    }
    ~OpenedUrls() override
    {
        // The registration must not outlive this object, or a later URL would be sent to a
        // destroyed receiver.
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// Builds a feed with a single item. appcast("9.0") announces version 9.0, and the item's link is
// the page the command is expected to open.
QByteArray appcast(const QByteArray &version)
{
    return R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><sparkle:version>)"
        + version + R"(</sparkle:version><link>https://www.brisolo.com/pluvo/download/</link></item>
</channel></rss>)";
}

// Starts from an empty environment, so variables set on the machine running the tests cannot
// change the result.
QProcessEnvironment environment(const QString &feed, bool skip = false)
{
    QProcessEnvironment env;
    env.insert(u"PLUVO_UPDATE_FEED"_s, feed);
    if (skip)
        env.insert(u"PLUVO_SKIP_UPDATE"_s, u"1"_s);
    return env;
}

class CheckForUpdatesViewTest : public ::testing::Test
{
protected:
    // The current language is global. Setting it before each test undoes what an earlier one left
    // behind, such as the switch to Korean inside the title test.
    void SetUp() override { Lang::setCurrent(Lang::en); }
    void TearDown() override { Lang::setCurrent(Lang::ko); }
};

TEST_F(CheckForUpdatesViewTest, titleFollowsTheLanguageChosenAtStart)
{
    AppUpdater updater(installed, u"/Users/me"_s, QProcessEnvironment());
    EXPECT_EQ(CheckForUpdatesView(updater, std::make_shared<RecordingAlerts>(0)).text(), u"Check for Updates\u2026");
    Lang::setCurrent(Lang::ko);
    // A new command is built after the switch; nothing is claimed here about one that already
    // exists.
    EXPECT_EQ(CheckForUpdatesView(updater, std::make_shared<RecordingAlerts>(0)).text(), u"업데이트 확인\u2026");
}

TEST_F(CheckForUpdatesViewTest, disabledWithoutAController)
{
    // The feed does offer a version, so an empty request count below shows that it was not asked,
    // not that it had nothing to say.
    LoopbackFeed feed(appcast("9.0"));
    AppUpdater updater(installed, u"/Users/me"_s, environment(feed.url(), true));
    auto alerts = std::make_shared<RecordingAlerts>(0);
    CheckForUpdatesView command(updater, alerts);

    EXPECT_FALSE(updater.isStarted());
    EXPECT_FALSE(command.isEnabled());
    command.trigger();
    // Gives queued work a chance to run, so that a request started by mistake could still be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(feed.requests(), 0);
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(CheckForUpdatesViewTest, offersANewerVersionAndOpensItsPageOnRequest)
{
    LoopbackFeed feed(appcast("9.0"));
    AppUpdater updater(installed, u"/Users/me"_s, environment(feed.url()), {.version = u"0.1.0"_s});
    auto alerts = std::make_shared<RecordingAlerts>(0);
    CheckForUpdatesView command(updater, alerts);
    // Must be in place before trigger(), because its constructor is what diverts the URLs.
    const OpenedUrls browser;
    ASSERT_TRUE(command.isEnabled());

    command.trigger();
    // Disabled as soon as a check starts, which keeps a second one from starting beside it. After
    // the alert has been answered it must be enabled again.
    EXPECT_FALSE(command.isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !alerts->shown.isEmpty(); }));

    const Alert expected {
        .message = u"A new version is available"_s,
        .informative = u"Trellow Pluvo 9.0 is available \u2014 you have 0.1.0."_s,
        .buttons = {u"Open Download Page"_s, u"Later"_s},
    };
    EXPECT_EQ(alerts->shown, QList<Alert> {expected});
    EXPECT_EQ(browser.urls, QList<QUrl> {QUrl(u"https://www.brisolo.com/pluvo/download/"_s)});
    EXPECT_TRUE(command.isEnabled());
}

TEST_F(CheckForUpdatesViewTest, laterOpensNothingAndFailuresAreExplained)
{
    LoopbackFeed newer(appcast("9.0"));
    LoopbackFeed current(appcast("0.1.0"));
    struct Case {
        QString feed;
        QString message;
    };
    // One feed with a newer version, one with the same version as installed (0.1.0 against 0.1.0)
    // and one that cannot be reached.
    const QList<Case> cases {
        {newer.url(), u"A new version is available"_s},
        {current.url(), u"You\u2019re up to date"_s},
        {LoopbackFeed::unreachableURL(), u"Could not check for updates"_s},
    };
    const OpenedUrls browser;
    for (const Case &c : cases) {
        // Updater, alerts and command are new for each case, so the first recorded alert belongs
        // to the case at hand.
        AppUpdater updater(installed, u"/Users/me"_s, environment(c.feed), {.version = u"0.1.0"_s});
        // Answer 1 stands for the second button, "Later", where the alert offers a download.
        auto alerts = std::make_shared<RecordingAlerts>(1);
        CheckForUpdatesView command(updater, alerts);
        command.trigger();
        ASSERT_TRUE(spinUntil([&] { return !alerts->shown.isEmpty(); })) << c.feed.toStdString();
        EXPECT_EQ(alerts->shown.first().message, c.message);
    }
    EXPECT_TRUE(browser.urls.isEmpty());
}

} // namespace

#include "CheckForUpdatesViewTest.moc"
