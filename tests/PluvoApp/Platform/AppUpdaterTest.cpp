/*
 * Runs AppUpdater against small loopback servers and compares how each check ends, which page it
 * offers and how many requests arrived. Most tests pass a server's address through the
 * environment, start one check and wait for the `checked` signal. The request counts show whether
 * a refused address was left alone, which the result by itself could not prove.
 */
#include "Platform/AppUpdater.h"

#include "CoroTest.h"
#include "LoopbackFeed.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString installed = u"/Applications/Trellow Pluvo.app"_s;
const QString home = u"/Users/me"_s;

// Both arguments are pasted in without escaping, so they must already be valid XML text. The
// enclosure address is fixed, so a test that varies `page` changes only the link.
QByteArray appcast(const QByteArray &version, const QByteArray &page)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Trellow Pluvo</title>
    <item>
      <title>Version )"
        + version + R"(</title>
      <sparkle:version>)"
        + version + R"(</sparkle:version>
      <link>)"
        + page + R"(</link>
      <enclosure url="https://www.brisolo.com/pluvo/TrellowPluvo.dmg" length="1"/>
    </item>
  </channel>
</rss>
)";
}

// The blanks and the tab around the address make the tests depend on the updater trimming the
// value.
QProcessEnvironment feedAt(const QString &url)
{
    QProcessEnvironment env;
    env.insert(u"PLUVO_UPDATE_FEED"_s, u"  "_s + url + u'\t');
    return env;
}

// Runs one check and returns how it ended.
UpdateCheck check(AppUpdater &updater)
{
    // The spy is attached before the check starts, so a result emitted during the call itself is
    // still caught.
    QSignalSpy ended(&updater, &AppUpdater::checked);
    updater.checkForUpdates();
    EXPECT_TRUE(spinUntil([&] { return !ended.isEmpty(); }, 10000));
    // After a failed wait a default result is returned, so the test goes on to its own comparisons
    // instead of reading an empty list.
    return ended.isEmpty() ? UpdateCheck {} : ended.first().first().value<UpdateCheck>();
}

// The 300 ms limit lets a check on a silent server end by itself, long before the 10 seconds that
// `check` waits.
UpdaterSettings settings()
{
    return {.version = u"0.1.0"_s, .timeout = std::chrono::milliseconds(300)};
}

} // namespace

TEST(AppUpdater, reportsAnUpToDateCopy)
{
    LoopbackFeed feed(appcast("0.1.0", "https://www.brisolo.com/pluvo/"));
    AppUpdater updater(installed, home, feedAt(feed.url()), settings());

    EXPECT_EQ(check(updater), (UpdateCheck {.kind = UpdateCheck::Case::upToDate, .current = u"0.1.0"_s}));
    EXPECT_EQ(feed.requests(), 1);
    EXPECT_TRUE(updater.canCheck());
}

TEST(AppUpdater, reportsANewerVersionWithItsPage)
{
    LoopbackFeed feed(appcast("0.2.0", "https://www.brisolo.com/pluvo/0.2/"));
    AppUpdater updater(installed, home, feedAt(feed.url()), settings());

    const UpdateCheck expected {.kind = UpdateCheck::Case::available,
        .current = u"0.1.0"_s,
        .version = u"0.2.0"_s,
        .page = u"https://www.brisolo.com/pluvo/0.2/"_s};
    EXPECT_EQ(check(updater), expected);
}

TEST(AppUpdater, offersOnlyAnHttpsPage)
{
    // Includes several spellings of the loopback host: 127.1 and 0x7f000001 both mean 127.0.0.1.
    // Plain HTTP is turned down for a page even there, although a feed may use it.
    const QList<QByteArray> refused {"file:///Applications/Calculator.app", "http://127.0.0.1:8080/pluvo/",
        "http://localhost/pluvo/", "http://[::1]/pluvo/", "http://127.1/pluvo/", "http://0x7f000001/pluvo/",
        "http://www.brisolo.com/pluvo/"};
    for (const QByteArray &page : refused) {
        LoopbackFeed feed(appcast("0.2.0", page));
        AppUpdater updater(installed, home, feedAt(feed.url()), settings());
        const UpdateCheck result = check(updater);
        // The newer version is still reported; only its page is dropped.
        EXPECT_EQ(result.kind, UpdateCheck::Case::available) << page.toStdString();
        EXPECT_TRUE(result.page.isEmpty()) << page.toStdString();
    }
}

TEST(AppUpdater, checksEveryRedirectBeforeFollowingIt)
{
    LoopbackFeed target(appcast("0.1.0", "https://www.brisolo.com/pluvo/"));
    // The same listener reached through an address the policy does not take for the loopback host.
    const QByteArray disguised
        = "http://[::ffff:127.0.0.1]:" + QByteArray::number(target.port()) + "/pluvo/appcast.xml";
    LoopbackFeed toLoopback(QByteArray(), 302, target.url().toUtf8());
    LoopbackFeed toPlainHttp(QByteArray(), 302, "http://www.brisolo.com/pluvo/appcast.xml");
    LoopbackFeed toDisguised(QByteArray(), 302, disguised);
    struct Case {
        const LoopbackFeed *feed;
        UpdateCheck::Case kind;
        int targetRequests;
    };
    // The target's count runs on across the cases, so the order matters: the two refused redirects
    // must come first and leave it at 0, then the followed one raises it to 1.
    const QList<Case> cases {
        {&toPlainHttp, UpdateCheck::Case::refused, 0},
        {&toDisguised, UpdateCheck::Case::refused, 0},
        {&toLoopback, UpdateCheck::Case::upToDate, 1},
    };
    for (const Case &c : cases) {
        AppUpdater updater(installed, home, feedAt(c.feed->url()), settings());
        const UpdateCheck result = check(updater);
        EXPECT_EQ(result.kind, c.kind) << c.feed->url().toStdString();
        EXPECT_EQ(c.feed->requests(), 1);
        EXPECT_EQ(target.requests(), c.targetRequests) << c.feed->url().toStdString();
    }
}

TEST(AppUpdater, fetchesPlainHttpOnlyForAFeedGivenThroughTheEnvironment)
{
    LoopbackFeed feed(appcast("0.1.0", "https://www.brisolo.com/pluvo/"));
    UpdaterSettings configured = settings();
    // The same kind of loopback address is accepted when it comes through the environment; here it
    // comes from the settings, with an empty environment, and must be refused before a request is
    // sent.
    configured.feed = feed.url();
    AppUpdater updater(installed, home, QProcessEnvironment(), configured);

    EXPECT_EQ(check(updater).kind, UpdateCheck::Case::refused);
    EXPECT_EQ(feed.requests(), 0);
}

TEST(AppUpdater, reportsFeedsThatCannotBeUsed)
{
    LoopbackFeed malformed(QByteArray("<html>Service Unavailable</html>"));
    LoopbackFeed missing(QByteArray("Not Found"), 404);
    LoopbackFeed silent(std::nullopt);
    struct Case {
        QString url;
        UpdateCheck::Case kind;
    };
    // The last case shows that the environment does not open plain HTTP in general: a host other
    // than loopback is refused even there.
    const QList<Case> cases {
        {malformed.url(), UpdateCheck::Case::malformed},
        {missing.url(), UpdateCheck::Case::unreachable},
        {LoopbackFeed::unreachableURL(), UpdateCheck::Case::unreachable},
        {silent.url(), UpdateCheck::Case::timedOut},
        {u"http://www.brisolo.com/pluvo/appcast.xml"_s, UpdateCheck::Case::refused},
    };
    for (const Case &c : cases) {
        AppUpdater updater(installed, home, feedAt(c.url), settings());
        const UpdateCheck result = check(updater);
        EXPECT_EQ(result.kind, c.kind) << c.url.toStdString();
        // A failed check must leave the updater ready for another one.
        EXPECT_TRUE(updater.canCheck()) << c.url.toStdString();
    }
}

TEST(AppUpdater, cannotCheckWhileACheckRuns)
{
    LoopbackFeed silent(std::nullopt);
    AppUpdater updater(installed, home, feedAt(silent.url()), settings());
    QSignalSpy changes(&updater, &AppUpdater::canCheckChanged);

    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheck());
    // The second call comes while the first is still waiting for an answer and must be ignored,
    // hence the single request below.
    updater.checkForUpdates();

    ASSERT_TRUE(spinUntil([&] { return updater.canCheck(); }));
    EXPECT_EQ(silent.requests(), 1);
    // One change to false when the check starts and one back to true when it times out.
    EXPECT_EQ(changes.size(), 2);
}

TEST(AppUpdater, startsOnlyForAnInstalledCopyWithoutTheSkipSwitch)
{
    QProcessEnvironment skip;
    skip.insert(u"PLUVO_SKIP_UPDATE"_s, u"1"_s);
    QProcessEnvironment notSkipped;
    // Only the value 1 is expected to skip here: the variable being set to "true" does not stop
    // the updater.
    notSkipped.insert(u"PLUVO_SKIP_UPDATE"_s, u"true"_s);
    struct Case {
        QString bundle;
        QProcessEnvironment env;
        bool started;
    };
    const QList<Case> cases {
        {installed, skip, false},
        {installed, notSkipped, true},
        {u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s, QProcessEnvironment(), false},
    };
    for (const Case &c : cases) {
        AppUpdater updater(c.bundle, home, c.env, settings());
        EXPECT_EQ(updater.isStarted(), c.started) << c.bundle.toStdString();
        EXPECT_EQ(updater.canCheck(), c.started) << c.bundle.toStdString();
        // A started copy is not asked to check, since its environment names no feed and the
        // request would go to the configured public address.
        if (c.started)
            continue;
        QSignalSpy ended(&updater, &AppUpdater::checked);
        updater.checkForUpdates();
        // One turn of the event loop gives a queued signal the chance to arrive before its absence
        // is tested.
        QCoreApplication::processEvents();
        EXPECT_TRUE(ended.isEmpty()) << c.bundle.toStdString();
    }
}

TEST(AppUpdater, readsTheOverrideElseTheConfiguredFeed)
{
    // No check is run on either updater; only the address it settled on is compared.
    AppUpdater overridden(installed, home, feedAt(u"https://example.com/feed.xml"_s), settings());
    EXPECT_EQ(overridden.feed(), u"https://example.com/feed.xml");
    AppUpdater configured(installed, home, QProcessEnvironment(), settings());
    EXPECT_EQ(configured.feed(), u"https://www.brisolo.com/pluvo/appcast.xml");
}
