/*
 * Runs LeftoverFinder::scan over library folders built on disk and compares what it reports, in
 * order, with short text lines. A test calls install to write app bundles and get their
 * identities, places files around them, and scans with a finder set to the same home and system
 * library. Other apps influence a scan through the list passed to it, where they can turn an item
 * into a shared one, claim it for themselves or switch off matches by name. The last test checks
 * the name rules of LeftoverNames directly, without any files.
 */
#include "Leftovers/LeftoverFinder.h"

#include "Leftovers/LeftoverNames.h"
#include "SampleMac.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Lines = std::vector<std::string>;

// One description feeds both the bundle on disk and the identity given to the finder, so the two
// agree. The defaults let a test leave out groups and nested identifiers.
struct Bundle {
    QString fileName;
    QString bundleID;
    QString name;
    QStringList groups = {};
    QStringList nested = {};
};

// One line per item, "kind path", the home folder written "~" and the root left out.
Lines describe(const LeftoverScan &scan, const SampleMac &mac)
{
    Lines result;
    for (const Leftover &item : scan.items) {
        QString path = item.url;
        // The home folder is tried before the root, so that a home lying under the root still
        // comes out as "~". The slash in the test keeps a neighbour whose name merely starts the
        // same from matching, and mid leaves that slash in place: home + /Library/Logs/Example
        // becomes ~/Library/Logs/Example.
        if (path.startsWith(mac.home() + u'/'))
            path = u'~' + path.mid(mac.home().size());
        else if (path.startsWith(mac.root() + u'/'))
            path = path.mid(mac.root().size());
        QString kind;
        switch (item.kind.kind) {
        case LeftoverKind::Case::exact:
            kind = u"exact"_s;
            break;
        case LeftoverKind::Case::nameMatch:
            kind = u"nameMatch"_s;
            break;
        case LeftoverKind::Case::systemArea:
            kind = u"systemArea"_s;
            break;
        case LeftoverKind::Case::shared:
            // Carries the name of the other app, so the expected lines also check which app was
            // picked.
            kind = u"shared(%1)"_s.arg(item.kind.sharedWith);
            break;
        }
        result.push_back(QString(kind + u' ' + path).toStdString());
    }
    return result;
}

class LeftoverFinderTest : public ::testing::Test
{
protected:
    AppIdentity install(const Bundle &bundle) const
    {
        SampleApp app = m_mac.app(u"/Applications/"_s + bundle.fileName);
        app.id(bundle.bundleID).name(bundle.name);
        if (!bundle.groups.isEmpty())
            app.groups(bundle.groups);
        // Helpers are numbered from 0, and the first test relies on this when it names Helper0.app
        // in a launch agent's program path.
        for (qsizetype i = 0; i < bundle.nested.size(); ++i)
            app.loginItem(u"Helper%1"_s.arg(i), bundle.nested.at(i));
        // This is where the bundle is written; the calls above just describe it. The identifiers
        // are passed on from the description and not read back from the bundle.
        return {.url = app.write(),
            .bundleID = bundle.bundleID,
            .name = bundle.name,
            .appGroups = bundle.groups,
            .nestedBundleIDs = bundle.nested};
    }

    // Access to the containers is told to the finder, so both answers can be tested whatever the
    // permissions of the process running the tests.
    LeftoverFinder finder(bool canReadContainers = true) const
    {
        return {.home = m_mac.home(), .systemLibrary = m_mac.systemLibrary(), .canReadContainers = canReadContainers};
    }

    Lines lines(const LeftoverScan &scan) const { return describe(scan, m_mac); }

    QTemporaryDir m_dir;
    // Needs the path of m_dir, which is why it is declared second.
    SampleMac m_mac {m_dir.path()};
};

} // namespace

TEST_F(LeftoverFinderTest, WholeScanOfExampleWithAndWithoutContainerAccess)
{
    const AppIdentity example = install({.fileName = u"Example.app"_s,
        .bundleID = u"com.example.app"_s,
        .name = u"Example"_s,
        .groups = {u"TEAMID123X.com.example.shared"_s},
        .nested = {u"com.example.app.helper"_s}});
    // Declares the same group as Example, which makes the group container below a shared item
    // instead of an exact one.
    const AppIdentity other = install({.fileName = u"Other.app"_s,
        .bundleID = u"com.other.app"_s,
        .name = u"Other"_s,
        .groups = {u"TEAMID123X.com.example.shared"_s}});
    m_mac.userFolder(u"Application Support"_s, u"Example"_s, 4096);
    m_mac.userFolder(u"Application Support"_s, u"com.example.app"_s, 4096);
    m_mac.userFolder(u"Caches"_s, u"Example-updater"_s, 4096);
    m_mac.userFolder(u"Caches"_s, u"com.example.app.ShipIt"_s, 4096);
    m_mac.userFile(u"Preferences"_s, u"com.example.app.plist"_s, 100);
    m_mac.userFile(u"Preferences"_s, u"com.other.app.plist"_s, 100);
    m_mac.userFolder(u"Group Containers"_s, u"TEAMID123X.com.example.shared"_s, 4096);
    m_mac.userLaunchAgent(u"com.example.app.helper"_s,
        {.program = example.url + u"/Contents/Library/LoginItems/Helper0.app/Contents/MacOS/Helper0"_s});
    m_mac.systemLaunchDaemon(u"com.example.app.daemon"_s, {.associatedBundleIdentifiers = u"com.example.app"_s});
    // Bears the app's name but is absent from the expected lines: in the system library a matching
    // name alone is not enough.
    m_mac.systemFolder(u"Application Support"_s, u"Example"_s, 4096);

    const LeftoverScan withAccess = finder(true).scan(example, {other});
    // Items come location by location, and within a folder capitals sort before small letters, so
    // Example stands ahead of com.example.app.
    EXPECT_EQ(lines(withAccess),
        (Lines {
            "nameMatch ~/Library/Application Support/Example",
            "exact ~/Library/Application Support/com.example.app",
            "nameMatch ~/Library/Caches/Example-updater",
            "exact ~/Library/Caches/com.example.app.ShipIt",
            "exact ~/Library/Preferences/com.example.app.plist",
            "shared(Other) ~/Library/Group Containers/TEAMID123X.com.example.shared",
            "exact ~/Library/LaunchAgents/com.example.app.helper.plist",
            "systemArea /Library/LaunchDaemons/com.example.app.daemon.plist",
        }));
    EXPECT_FALSE(withAccess.skippedForPermission);
    // The lines show just kind and path, so one item is compared whole to cover its reason: the
    // rule and the text that matched.
    EXPECT_EQ(withAccess.items.first(),
        (Leftover {m_mac.home() + u"/Library/Application Support/Example"_s, LeftoverKind::nameMatch(),
            {LeftoverReason::Rule::nameMatch, u"Example"_s}}));

    const LeftoverScan withoutAccess = finder(false).scan(example, {other});
    Lines expected = lines(withAccess);
    // Index 5 is the group container. Losing access to containers must remove that item, leave the
    // order of the others alone and set the flag.
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(lines(withoutAccess), expected);
    EXPECT_TRUE(withoutAccess.skippedForPermission);
}

TEST_F(LeftoverFinderTest, EachItemIsJudgedByItsNameAndLocation)
{
    const AppIdentity example = install({.fileName = u"Example.app"_s,
        .bundleID = u"com.example.app"_s,
        .name = u"Example"_s,
        .nested = {u"com.example.app.helper"_s}});
    // Its nested identifier starts with Example's own. Items named com.example.app.plugin are
    // therefore reported as shared with Other, where com.example.app.unowned, claimed by nobody,
    // is not reported at all.
    const AppIdentity other = install({.fileName = u"Other.app"_s,
        .bundleID = u"com.other.app"_s,
        .name = u"Other"_s,
        .nested = {u"com.example.app.plugin"_s}});
    struct Case {
        QString location;
        QString name;
        const char *expected; ///< the kind, or nullptr when the item is not reported
    };
    // The same name can be judged differently by location. A host UUID is stripped in
    // Preferences/ByHost but not in Preferences, and the "-updater" ending counts as a name match
    // in Caches but not in Logs or Application Support. Names match in any letter case. An
    // identifier has to match whole once known endings are removed, so com.example.apple is left
    // out.
    const QList<Case> cases {
        {u"Preferences"_s, u"com.example.app.plist"_s, "exact"},
        {u"Preferences"_s, u"com.example.app.plist.lockfile"_s, "exact"},
        {u"Preferences"_s, u"com.example.app.lockfile"_s, "exact"},
        {u"Preferences/ByHost"_s, SampleMac::byHostName(u"com.example.app"_s), "exact"},
        {u"Preferences/ByHost"_s, u"com.example.app.0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d.plist"_s, "exact"},
        {u"Preferences"_s, SampleMac::byHostName(u"com.example.app"_s), nullptr},
        {u"Caches"_s, u"com.example.app.ShipIt"_s, "exact"},
        {u"Caches"_s, u"com.example.app.helper"_s, "exact"},
        {u"Saved Application State"_s, u"com.example.app.savedState"_s, "exact"},
        {u"Cookies"_s, u"com.example.app.binarycookies"_s, "exact"},
        {u"Group Containers"_s, u"group.com.example.app"_s, "exact"},
        {u"Containers"_s, u"com.example.app"_s, "exact"},
        {u"Caches"_s, u"EXAMPLE-Updater"_s, "nameMatch"},
        {u"Logs"_s, u"Example-updater"_s, nullptr},
        {u"Logs"_s, u"example"_s, "nameMatch"},
        {u"Application Support"_s, u"eXaMpLe"_s, "nameMatch"},
        {u"Application Support"_s, u"Example-updater"_s, nullptr},
        {u"Preferences"_s, u"Example"_s, nullptr},
        {u"Application Support"_s, u".com.example.app"_s, nullptr},
        {u"Caches"_s, u"com.example.apple"_s, nullptr},
        {u"Caches"_s, u"com.example.app.unowned"_s, nullptr},
        {u"Caches"_s, u"com.other.app"_s, nullptr},
        {u"Caches"_s, u"com.example.app.plugin"_s, "shared(Other)"},
        {u"Preferences"_s, u"com.example.app.plugin.plist"_s, "shared(Other)"},
        {u"Caches"_s, u"com.example.app.ShipIt.plist"_s, "exact"},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh folder holding a single item, so that no other case can add lines
        // to its scan.
        QTemporaryDir dir;
        const SampleMac mac(dir.path());
        mac.userFile(c.location, c.name, 10);
        const LeftoverFinder caseFinder {
            .home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true};
        // Stays empty for a null expectation, which means the scan must report nothing. Otherwise
        // it holds one line, such as "exact ~/Library/Caches/com.example.app.ShipIt".
        Lines expected;
        if (c.expected)
            expected.push_back(
                std::string(c.expected) + " ~/Library/" + QString(c.location + u'/' + c.name).toStdString());
        EXPECT_EQ(describe(caseFinder.scan(example, {other}), mac), expected);
    }
}

TEST_F(LeftoverFinderTest, AnotherAppOfTheSameNameSwitchesOffNameMatches)
{
    const AppIdentity example
        = install({.fileName = u"Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s});
    m_mac.userFolder(u"Application Support"_s, u"Example"_s);
    m_mac.userFolder(u"Caches"_s, u"example-updater"_s);
    m_mac.userFolder(u"Logs"_s, u"Example"_s);
    m_mac.userFolder(u"Caches"_s, u"com.example.app"_s);

    const AppIdentity unrelated
        = install({.fileName = u"Unrelated.app"_s, .bundleID = u"com.unrelated"_s, .name = u"Unrelated"_s});
    // An app with a different name changes nothing, which shows that the later loss of matches
    // comes from the namesake and not from having other apps in the list.
    EXPECT_EQ(lines(finder().scan(example, {unrelated})),
        (Lines {
            "nameMatch ~/Library/Application Support/Example",
            "exact ~/Library/Caches/com.example.app",
            "nameMatch ~/Library/Caches/example-updater",
            "nameMatch ~/Library/Logs/Example",
        }));

    // The name differs from Example only in letter case and still counts as the same. Folders
    // known by name alone could belong to either app, so they are dropped, while the one carrying
    // the identifier stays.
    const AppIdentity namesake
        = install({.fileName = u"Example 2.app"_s, .bundleID = u"org.namesake.example"_s, .name = u"EXAMPLE"_s});
    EXPECT_EQ(lines(finder().scan(example, {unrelated, namesake})), Lines {"exact ~/Library/Caches/com.example.app"});
}

TEST_F(LeftoverFinderTest, AGroupContainerOfThreeAppsNamesTheFirstOtherApp)
{
    const QString group = u"TEAMID123X.com.example.shared"_s;
    const AppIdentity example = install(
        {.fileName = u"Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s, .groups = {group}});
    const AppIdentity first
        = install({.fileName = u"First.app"_s, .bundleID = u"com.first"_s, .name = u"First"_s, .groups = {group}});
    // Declares the group without the team prefix and is still taken as a user of the prefixed
    // container.
    const AppIdentity second = install({.fileName = u"Second.app"_s,
        .bundleID = u"com.second"_s,
        .name = u"Second"_s,
        .groups = {u"com.example.shared"_s}});
    const AppIdentity bystander
        = install({.fileName = u"Bystander.app"_s, .bundleID = u"com.bystander"_s, .name = u"Bystander"_s});
    m_mac.userFolder(u"Group Containers"_s, group);

    // The order of the list decides which app is named. Bystander comes first but does not declare
    // the group, so it is passed over in favour of First; swapping the two users in the next scan
    // gives Second.
    EXPECT_EQ(lines(finder().scan(example, {bystander, first, second})),
        Lines {"shared(First) ~/Library/Group Containers/TEAMID123X.com.example.shared"});
    EXPECT_EQ(lines(finder().scan(example, {second, bystander, first})),
        Lines {"shared(Second) ~/Library/Group Containers/TEAMID123X.com.example.shared"});
    EXPECT_EQ(lines(finder().scan(first, {second, example})),
        Lines {"shared(Second) ~/Library/Group Containers/TEAMID123X.com.example.shared"});
    // The scanned app does not declare the group itself, so the container is none of its
    // leftovers, however many others share it.
    EXPECT_EQ(lines(finder().scan(bystander, {example, first, second})), Lines {});
}

TEST_F(LeftoverFinderTest, UserLaunchAgentsCountWhenTheirProgramLiesInsideTheBundle)
{
    const AppIdentity example
        = install({.fileName = u"Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s});
    const QString inside = example.url + u"/Contents/MacOS/Example"_s;
    m_mac.userLaunchAgent(u"a.program"_s, {.program = inside});
    m_mac.userLaunchAgent(u"b.arguments"_s, {.programArguments = {inside, u"--agent"_s}});
    m_mac.userLaunchAgent(u"c.binary"_s, {.program = inside, .format = PropertyList::Format::binary});
    // Just the first argument is the program. Here that is /usr/bin/open, and the bundle path
    // after it does not count.
    m_mac.userLaunchAgent(u"d.second-argument"_s, {.programArguments = {u"/usr/bin/open"_s, inside}});
    // Gives .../Example.app2/Contents/MacOS/Example, which begins with the bundle's path as text
    // but lies in a different folder.
    m_mac.userLaunchAgent(u"e.neighbour"_s, {.program = example.url + u"2/Contents/MacOS/Example"_s});
    // The program has to lie inside the bundle; the bundle's own path is not enough.
    m_mac.userLaunchAgent(u"f.bundle-itself"_s, {.program = example.url});
    m_mac.userLaunchAgent(
        u"g.associated"_s, {.associatedBundleIdentifiers = QStringList {u"x"_s, u"com.example.app"_s}});
    // The contents end too early to be read, and the name without .plist is not one of the app's
    // identifiers, so nothing ties this file to the app.
    m_mac.write(m_mac.userLibrary(u"LaunchAgents/com.example.app.broken.plist"_s), "<plist><dict><key>");
    // The contents are unreadable here too, but the name is the identifier plus .plist, and that
    // is enough for an exact match.
    m_mac.write(m_mac.userLibrary(u"LaunchAgents/com.example.app.plist"_s), "not a property list");
    // A readable property list whose top level is a list has no Program key to look up.
    m_mac.plist(m_mac.userLibrary(u"LaunchAgents/h.list.plist"_s), QVariantList {inside});
    // Names the right program, but the file does not end in .plist and is not taken for a job.
    m_mac.plist(m_mac.userLibrary(u"LaunchAgents/i.no-extension"_s), QVariantMap {{u"Program"_s, inside}});
    // The same contents outside the launch folders are not examined as a job.
    m_mac.plist(m_mac.userLibrary(u"Caches/j.not-launchd.plist"_s), QVariantMap {{u"Program"_s, inside}});
    // A pipe named like a job must be passed over, not read (reading it would wait for a writer).
    ASSERT_EQ(::mkfifo(QFile::encodeName(m_mac.userLibrary(u"LaunchAgents/k.pipe.plist"_s)).constData(), 0600), 0);

    EXPECT_EQ(lines(finder().scan(example, {})),
        (Lines {
            "exact ~/Library/LaunchAgents/a.program.plist",
            "exact ~/Library/LaunchAgents/b.arguments.plist",
            "exact ~/Library/LaunchAgents/c.binary.plist",
            "exact ~/Library/LaunchAgents/com.example.app.plist",
            "exact ~/Library/LaunchAgents/g.associated.plist",
        }));
}

TEST_F(LeftoverFinderTest, SystemAreaHoldsDaemonsAndHelpersNoOtherAppClaims)
{
    const AppIdentity example = install({.fileName = u"Example.app"_s,
        .bundleID = u"com.example.app"_s,
        .name = u"Example"_s,
        .nested = {u"com.example.app.privileged"_s}});
    // The group gives Other a claim on the daemon of that name, so com.shared.tool is left out
    // below even though it lists Example as associated.
    const AppIdentity other = install({.fileName = u"Other.app"_s,
        .bundleID = u"com.other.app"_s,
        .name = u"Other"_s,
        .groups = {u"com.shared.tool"_s}});
    m_mac.systemLaunchDaemon(
        u"com.vendor.daemon"_s, {.associatedBundleIdentifiers = QStringList {u"com.example.app"_s}});
    m_mac.systemLaunchDaemon(u"com.shared.tool"_s, {.associatedBundleIdentifiers = u"com.example.app"_s});
    m_mac.systemLaunchAgent(u"com.vendor.agent"_s, {.programArguments = {example.url + u"/Contents/MacOS/agent"_s}});
    // Matches through Example's nested identifier, while the next file belongs to neither Example
    // nor its helpers.
    m_mac.systemFile(u"PrivilegedHelperTools"_s, u"com.example.app.privileged"_s, 100);
    m_mac.systemFile(u"PrivilegedHelperTools"_s, u"com.other.app.helper"_s, 100);
    m_mac.systemFolder(u"Application Support"_s, u"Example"_s);
    m_mac.systemFolder(u"Application Support"_s, u"com.example.app"_s);
    m_mac.systemFolder(u"Application Support"_s, u".com.example.app"_s);
    // Carries the exact identifier and is still not expected, since the system's Caches folder is
    // not among the places reported.
    m_mac.systemFolder(u"Caches"_s, u"com.example.app"_s);

    // Lack of container access leaves the system items untouched and shows only in the flag.
    const LeftoverScan scan = finder(false).scan(example, {other});
    EXPECT_EQ(lines(scan),
        (Lines {
            "systemArea /Library/LaunchDaemons/com.vendor.daemon.plist",
            "systemArea /Library/LaunchAgents/com.vendor.agent.plist",
            "systemArea /Library/PrivilegedHelperTools/com.example.app.privileged",
            "systemArea /Library/Application Support/com.example.app",
        }));
    EXPECT_TRUE(scan.skippedForPermission);
}

TEST_F(LeftoverFinderTest, HiddenNamesAndMissingFoldersGiveNothingAndScansRepeat)
{
    const AppIdentity example
        = install({.fileName = u"Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s});
    EXPECT_EQ(finder(true).scan(example, {}), LeftoverScan {});
    // The flag is raised even though there is no container to find: it tells that places were
    // skipped, not that something was there.
    EXPECT_EQ(finder(false).scan(example, {}), LeftoverScan {.skippedForPermission = true});

    m_mac.userFile(u"Preferences"_s, u".com.example.app.plist"_s);
    m_mac.userFolder(u"Application Support"_s, u".Example"_s);
    // The outer folder is reported as one item, and the matching name inside it gets no line of
    // its own.
    m_mac.userFolder(u"Caches"_s, u"com.example.app/com.example.app.deeper"_s);
    // Its parent does not match, and the scan looks at the direct entries of a location without
    // searching deeper.
    m_mac.userFolder(u"Caches"_s, u"Nested/com.example.app"_s);
    // The target does not exist. The link is judged by its own name and reported like any other
    // entry.
    m_mac.symlink(m_mac.userLibrary(u"Logs/Example"_s), u"/nowhere"_s);
    m_mac.userFolder(u"Saved Application State"_s, u"com.example.app.savedState"_s);
    const LeftoverScan first = finder().scan(example, {});
    // Locations keep a fixed order that is not alphabetical, with Saved Application State ahead of
    // Logs.
    EXPECT_EQ(lines(first),
        (Lines {
            "exact ~/Library/Caches/com.example.app",
            "exact ~/Library/Saved Application State/com.example.app.savedState",
            "nameMatch ~/Library/Logs/Example",
        }));
    // Compares whole scans, so the order and the reasons must repeat as well.
    EXPECT_EQ(finder().scan(example, {}), first);
}

TEST(LeftoverNames, KeysOfANameFollowTheSuffixHostAndUpdaterRules)
{
    const QString uuid = u"564D4C2A-7E1B-4F0C-9A3D-2B8E6F1C0D45"_s;
    struct Case {
        QString location;
        QString name;
        QStringList keys;
    };
    // The full name is a key in each row, followed by what remains once known endings are removed.
    // The ByHost row yields three keys: the full name, the name without .plist, and the name
    // without the UUID as well. ".plist.lockfile" comes off in one step, so x.plist is not a key.
    // Endings are matched by exact case, which is why shipit and PLIST stay on.
    const QList<Case> cases {
        {u"Preferences"_s, u"com.example.app.plist"_s, {u"com.example.app.plist"_s, u"com.example.app"_s}},
        {u"Preferences/ByHost"_s, u"com.example.app."_s + uuid + u".plist"_s,
            {u"com.example.app."_s + uuid + u".plist"_s, u"com.example.app."_s + uuid, u"com.example.app"_s}},
        {u"Caches"_s, u"com.example.app.ShipIt"_s, {u"com.example.app.ShipIt"_s, u"com.example.app"_s}},
        {u"Saved Application State"_s, u"com.example.app.savedState"_s,
            {u"com.example.app.savedState"_s, u"com.example.app"_s}},
        {u"Group Containers"_s, u"TEAMID123X.com.example.app"_s,
            {u"TEAMID123X.com.example.app"_s, u"com.example.app"_s}},
        {u"Preferences"_s, u"x.plist.lockfile"_s, {u"x.plist.lockfile"_s, u"x"_s}},
        {u"Caches"_s, u"com.example.app.shipit"_s, {u"com.example.app.shipit"_s}},
        {u"Caches"_s, u"com.example.app.PLIST"_s, {u"com.example.app.PLIST"_s}},
        {u"Preferences"_s, u"com.example.app."_s + uuid + u".plist"_s,
            {u"com.example.app."_s + uuid + u".plist"_s, u"com.example.app."_s + uuid}},
    };
    for (const Case &c : cases) {
        QStringList keys = LeftoverNames::identityKeys(c.name, c.location);
        // Both lists are sorted because the order of the keys is not part of what is tested. Their
        // number is: a key returned twice would fail the comparison.
        std::sort(keys.begin(), keys.end());
        QStringList expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << qPrintable(c.name);
    }
}
