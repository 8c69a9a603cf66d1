/*
 * Checks the decisions around updating: whether the app's location permits it, whether an
 * environment variable turns it off, which feed address applies, which addresses are acceptable
 * and whether a version is newer. Each decision takes its inputs as arguments, so the tests use
 * tables of values and hand-built environments. The updater starts only when both the location and
 * the skip switch allow it.
 */
#include "Install/UpdatePolicy.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QProcessEnvironment environment(const QList<std::pair<QString, QString>> &variables)
{
    // Starts out empty and not as a copy of the system environment, so variables set on the
    // machine running the tests cannot affect the outcome.
    QProcessEnvironment env;
    for (const auto &[key, value] : variables)
        env.insert(key, value);
    return env;
}

} // namespace

TEST(UpdatePolicy, isInstalledOnlyDirectlyInAnApplicationsFolder)
{
    const QString home = u"/Users/me"_s;
    struct Case {
        QString bundle;
        bool installed;
    };
    // The bundle's parent must be the system's Applications folder or the one in the given home. A
    // subfolder such as Utilities is already too deep, and a bare bundle name has no parent that
    // could match.
    const QList<Case> cases {
        {u"/Applications/Trellow Pluvo.app"_s, true},
        {u"/Users/me/Applications/Trellow Pluvo.app"_s, true},
        {u"/Applications/Utilities/Trellow Pluvo.app"_s, false},
        {u"/Users/me/Applications/Tools/Trellow Pluvo.app"_s, false},
        {u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s, false},
        {u"/Users/other/Applications/Trellow Pluvo.app"_s, false},
        {u"/Users/me/Downloads/Trellow Pluvo.app"_s, false},
        {u"Trellow Pluvo.app"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdatePolicy::isInstalled(c.bundle, home), c.installed) << c.bundle.toStdString();
}

TEST(UpdatePolicy, isInstalledPlacesApplicationsUnderTheSystemRoot)
{
    const SystemRoot root(u"/tmp/mac"_s);
    // The root moves only the system-wide folder; the home folder is passed separately and is not
    // involved in either check.
    EXPECT_TRUE(UpdatePolicy::isInstalled(u"/tmp/mac/Applications/P.app"_s, u"/home/me"_s, root));
    EXPECT_FALSE(UpdatePolicy::isInstalled(u"/Applications/P.app"_s, u"/home/me"_s, root));
}

TEST(UpdatePolicy, skipSwitchIsExactlyOne)
{
    const QString installed = u"/Applications/Trellow Pluvo.app"_s;
    const QString home = u"/Users/me"_s;
    struct Case {
        QProcessEnvironment env;
        bool starts;
    };
    // Only the exact text "1" switches the updater off. The value is not trimmed, so " 1" still
    // lets it start, and so do "0", "true" and an empty value.
    const QList<Case> cases {
        {environment({}), true},
        {environment({{u"PLUVO_SKIP_UPDATE"_s, u"1"_s}}), false},
        {environment({{u"PLUVO_SKIP_UPDATE"_s, u"0"_s}}), true},
        {environment({{u"PLUVO_SKIP_UPDATE"_s, u"true"_s}}), true},
        {environment({{u"PLUVO_SKIP_UPDATE"_s, u" 1"_s}}), true},
        {environment({{u"PLUVO_SKIP_UPDATE"_s, u""_s}}), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdatePolicy::shouldStartUpdater(installed, home, c.env), c.starts)
            << c.env.value(u"PLUVO_SKIP_UPDATE"_s, u"(unset)"_s).toStdString();
    // Nothing asks to skip here, so the location alone keeps the updater from starting.
    EXPECT_FALSE(UpdatePolicy::shouldStartUpdater(u"/Users/me/Downloads/Trellow Pluvo.app"_s, home, environment({})));
}

TEST(UpdatePolicy, feedOverrideIsTrimmedOfSpacesAndTabsOnly)
{
    struct Case {
        std::optional<QString> value;
        std::optional<QString> feed;
    };
    // A value that is missing, empty or blank after trimming means no override. Newlines are kept,
    // and the text is not checked for being an address, so a caller can receive something that is
    // not a URL.
    const QList<Case> cases {
        {std::nullopt, std::nullopt},
        {u""_s, std::nullopt},
        {u"  \t "_s, std::nullopt},
        {u"  https://example.com/feed.xml\t"_s, u"https://example.com/feed.xml"_s},
        {u"\nhttps://example.com/feed.xml\n"_s, u"\nhttps://example.com/feed.xml\n"_s},
        {u"not a url"_s, u"not a url"_s},
    };
    for (const Case &c : cases) {
        // An absent variable and an empty one are different inputs, so the variable is inserted
        // only when the case has a value.
        const QProcessEnvironment env = c.value ? environment({{u"PLUVO_UPDATE_FEED"_s, *c.value}}) : environment({});
        EXPECT_EQ(UpdatePolicy::feedOverride(env), c.feed) << c.value.value_or(u"(unset)"_s).toStdString();
    }
}

TEST(UpdatePolicy, configuredFeedIsHttpsOnTheMakersSite)
{
    const QUrl feed(UpdatePolicy::feedURL);
    EXPECT_EQ(feed.scheme(), u"https");
    EXPECT_EQ(feed.path(), u"/pluvo/appcast.xml");
}

TEST(UpdatePolicy, onlyHttpsIsSecureAndLoopbackHttpIsToldApart)
{
    struct Case {
        QString url;
        bool secure;
        bool loopbackHttp;
    };
    // A secure address needs both the https scheme and a host, which is why the row with three
    // slashes fails. Loopback covers localhost, the IPv6 form and addresses starting with 127, on
    // any port. A name such as 127.evil.example merely looks like one and is refused, as the whole
    // host must be an address.
    const QList<Case> cases {
        {u"https://www.brisolo.com/pluvo/appcast.xml"_s, true, false},
        {u"http://127.0.0.1:8080/pluvo/appcast.xml"_s, false, true},
        {u"http://127.3.2.1/feed"_s, false, true},
        {u"http://localhost:9000/feed"_s, false, true},
        {u"http://[::1]:9000/feed"_s, false, true},
        {u"http://www.brisolo.com/pluvo/appcast.xml"_s, false, false},
        {u"http://127.0.0.1.evil.example/feed"_s, false, false},
        {u"http://127.evil.example/feed"_s, false, false},
        {u"ftp://127.0.0.1/feed"_s, false, false},
        {u"file:///etc/passwd"_s, false, false},
        {u"javascript:alert(1)"_s, false, false},
        {u"https:///nohost"_s, false, false},
        {u""_s, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UpdatePolicy::isSecureURL(QUrl(c.url)), c.secure) << c.url.toStdString();
        EXPECT_EQ(UpdatePolicy::isLoopbackHttpURL(QUrl(c.url)), c.loopbackHttp) << c.url.toStdString();
    }
}

TEST(UpdatePolicy, isNewerComparesVersionsNumerically)
{
    struct Case {
        QString candidate;
        QString current;
        bool newer;
    };
    // Parts compare as numbers, so 1.10 is above 1.9. A missing part counts as zero: 0.1.1 is
    // newer than 0.1, while 0.1 and 0.1.0 are equal and so not newer. A candidate that is empty or
    // has no number is not newer either.
    const QList<Case> cases {
        {u"1.10"_s, u"1.9"_s, true},
        {u"0.2.0"_s, u"0.1.0"_s, true},
        {u"0.1.1"_s, u"0.1"_s, true},
        {u"0.1.0"_s, u"0.1.0"_s, false},
        {u"0.1"_s, u"0.1.0"_s, false},
        {u"0.0.9"_s, u"0.1.0"_s, false},
        {u"beta"_s, u"0.1.0"_s, false},
        {u""_s, u"0.1.0"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdatePolicy::isNewer(c.candidate, c.current), c.newer)
            << c.candidate.toStdString() << " vs " << c.current.toStdString();
}
