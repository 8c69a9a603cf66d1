/*
 * Checks which apps count as active, given a set of running executable paths and folders of
 * launchd job files. An app can be active through an executable inside its bundle, or through a
 * job tied to it by name, by associated identifier or by program location, as long as that job's
 * program is running. The fixture sets up two apps and the tests add job files before asking.
 * Running paths are passed in as plain strings, so no process has to be started. The later tests
 * cover how single job files and whole folders are read.
 */
#include "Discovery/BackgroundActivity.h"

#include "Discovery/AppCatalog.h"
#include "FakeSignatures.h"
#include "HostilePlists.h"
#include "Leftovers/LaunchdJob.h"
#include "SampleMac.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using BackgroundActivity::Job;

namespace {

class BackgroundActivityTest : public ::testing::Test
{
protected:
    // The example app gets a nested identifier and a group, so a job can refer to it in more ways
    // than by bundle identifier. The second app is the control: it takes part in the usual query
    // and must not show up in a result.
    void SetUp() override
    {
        const QString bundle = mac.app(u"/Applications/Example.app"_s)
                                   .id(u"com.example.app"_s)
                                   .loginItem(u"Example Helper"_s, u"com.example.app.helper"_s)
                                   .write();
        // The group has to be registered before the identity is built, because that is when the
        // reader is asked.
        reader.byPath.insert(bundle, {.appGroups = {u"group.com.example.shared"_s}});
        example = *AppCatalog::identity(bundle, reader);
        other = *AppCatalog::identity(mac.app(u"/Applications/Other.app"_s).id(u"com.other.app"_s).write(), reader);
    }

    QSet<QString> active(const QSet<QString> &runningPaths) const
    {
        return BackgroundActivity::activeApps({example, other}, jobDirs, runningPaths);
    }

    QTemporaryDir dir;
    SampleMac mac {dir.path()};
    FakeSignatures reader;
    AppIdentity example;
    AppIdentity other;
    QStringList jobDirs {mac.systemLibrary(u"LaunchAgents"_s), mac.systemLibrary(u"LaunchDaemons"_s),
        mac.userLibrary(u"LaunchAgents"_s), mac.userLibrary(u"LaunchDaemons"_s)};
    QString daemonTool = mac.path(u"/Library/PrivilegedHelperTools/com.example.helperd"_s);
};

TEST_F(BackgroundActivityTest, anyExecutableRunningInsideTheBundleMakesTheAppActive)
{
    EXPECT_EQ(active({example.url + u"/Contents/MacOS/Example"_s}), QSet<QString> {example.url});
    EXPECT_EQ(
        active({example.url + u"/Contents/Library/LoginItems/Example Helper.app/Contents/MacOS/Example Helper"_s}),
        QSet<QString> {example.url});
    // Neither path lies inside the bundle. The first, "Example.app2/…", merely begins with the
    // same text, so a bare prefix test would wrongly match it; the second is the bundle folder
    // itself.
    EXPECT_EQ(active({example.url + u"2/Contents/MacOS/Example"_s, example.url}), QSet<QString>());
}

// The program lies outside the bundle, so the job's name is the only tie. An installed agent alone
// proves nothing: with another program running, or none, the app is inactive.
TEST_F(BackgroundActivityTest, anAgentNamedAfterTheBundleIdCountsOnlyWhileItsProgramRuns)
{
    const QString updater = mac.file(u"~/Library/Application Support/Example/Updater"_s);
    mac.userLaunchAgent(u"com.example.app.updater"_s, {.program = updater});

    EXPECT_EQ(active({updater}), QSet<QString> {example.url});
    EXPECT_EQ(active({mac.path(u"/usr/bin/true"_s)}), QSet<QString>());
    EXPECT_EQ(active({}), QSet<QString>());
}

// A name belongs to the app only if the identifier is followed by a dot. "com.example.application"
// continues the last word instead, and "com.example" is a shorter parent that other apps could
// share.
TEST_F(BackgroundActivityTest, aJobNamedLikeButNotAfterTheBundleIdDoesNotCount)
{
    const QString tool = mac.file(u"/usr/local/bin/tool"_s);
    mac.userLaunchAgent(u"com.example.application"_s, {.program = tool});
    mac.userLaunchAgent(u"com.example"_s, {.program = tool});

    EXPECT_EQ(active({tool}), QSet<QString>());
}

TEST_F(BackgroundActivityTest, aDaemonAssociatedWithTheAppCountsWhileItsProgramRuns)
{
    // The job's name and program say nothing about the app, so the association must carry the link
    // alone. It may be a string or a list, where one matching entry is enough, and it may name the
    // bundle, a nested bundle or a group.
    const QList<std::pair<const char *, QVariant>> associations {
        {"bundle id as a string", u"com.example.app"_s},
        {"bundle id in a list", QStringList {u"com.unrelated"_s, u"com.example.app"_s}},
        {"nested id", QStringList {u"com.example.app.helper"_s}},
        {"group", u"group.com.example.shared"_s},
    };
    for (const auto &[label, associated] : associations) {
        // Every round uses the same job name, so a round's result rests on its own association and
        // not on one left from before.
        mac.systemLaunchDaemon(
            u"com.vendor.helperd"_s, {.program = daemonTool, .associatedBundleIdentifiers = associated});
        EXPECT_EQ(active({daemonTool}), QSet<QString> {example.url}) << label;
        EXPECT_EQ(active({}), QSet<QString>()) << label;
    }
}

TEST_F(BackgroundActivityTest, aJobWhoseProgramLiesInTheBundleCountsWhateverItsName)
{
    const QString inside = example.url + u"/Contents/Resources/agent"_s;
    mac.systemLaunchAgent(u"com.vendor.agent"_s, {.program = inside});

    EXPECT_EQ(BackgroundActivity::activeApps({example}, jobDirs, {inside}), QSet<QString> {example.url});
}

TEST_F(BackgroundActivityTest, withoutProgramTheFirstArgumentIsTheProgram)
{
    mac.systemLaunchDaemon(u"com.example.app.daemon"_s,
        {.programArguments = {daemonTool, u"--serve"_s}, .format = PropertyList::Format::binary});
    // A job without any program must neither match a running path nor disturb the daemon beside
    // it.
    mac.systemLaunchDaemon(u"com.example.app.idle"_s, {});

    EXPECT_EQ(active({daemonTool}), QSet<QString> {example.url});
    // Only the first argument is taken as the program. A later argument that equals a running path
    // is not a match.
    EXPECT_EQ(active({u"--serve"_s}), QSet<QString>());
}

TEST_F(BackgroundActivityTest, jobReadsProgramAndAssociatedIds)
{
    struct Case {
        const char *label;
        QVariantMap plist;
        Job expected;
    };
    const QString tool = u"/usr/local/bin/tool"_s;
    // A program of the wrong type falls back to the arguments, but a list with one non-string
    // element is void as a whole: the arguments {tool, 1} give no program, and the associated list
    // {"com.a", 2} gives no identifiers. Repeated identifiers collapse, so a, b, a becomes a, b.
    // None of these faults makes the job itself unreadable.
    const QList<Case> cases {
        {"program wins over arguments", {{u"Program"_s, tool}, {u"ProgramArguments"_s, QStringList {u"/bin/other"_s}}},
            {.name = u"job"_s, .program = tool}},
        {"non-string program falls back to arguments",
            {{u"Program"_s, 3}, {u"ProgramArguments"_s, QStringList {tool, u"-v"_s}}},
            {.name = u"job"_s, .program = tool}},
        {"empty arguments", {{u"ProgramArguments"_s, QStringList {}}}, {.name = u"job"_s}},
        {"non-string argument", {{u"ProgramArguments"_s, QVariantList {tool, 1}}}, {.name = u"job"_s}},
        {"associated string", {{u"AssociatedBundleIdentifiers"_s, u"com.a"_s}},
            {.name = u"job"_s, .associatedIDs = {u"com.a"_s}}},
        {"associated list", {{u"AssociatedBundleIdentifiers"_s, QStringList {u"com.a"_s, u"com.b"_s, u"com.a"_s}}},
            {.name = u"job"_s, .associatedIDs = {u"com.a"_s, u"com.b"_s}}},
        {"associated mixed list", {{u"AssociatedBundleIdentifiers"_s, QVariantList {u"com.a"_s, 2}}},
            {.name = u"job"_s}},
        {"associated number", {{u"AssociatedBundleIdentifiers"_s, 5}}, {.name = u"job"_s}},
    };
    for (const Case &c : cases) {
        const QString path = mac.plist(u"/tmp/jobs/job.plist"_s, c.plist);
        EXPECT_EQ(BackgroundActivity::job(path), c.expected) << c.label;
    }

    // Bytes that do not parse, a top level that is not a dictionary, and a missing file give no
    // job at all, unlike an empty dictionary, which gives a job with just a name.
    EXPECT_EQ(BackgroundActivity::job(mac.write(u"/tmp/jobs/bad.plist"_s, "<plist><dict>")), std::nullopt);
    EXPECT_EQ(BackgroundActivity::job(mac.plist(u"/tmp/jobs/list.plist"_s, QStringList {tool})), std::nullopt);
    EXPECT_EQ(BackgroundActivity::job(mac.path(u"/tmp/jobs/missing.plist"_s)), std::nullopt);
    // The name comes from the file, and only the final ".plist" is removed, so the dots within it
    // survive.
    EXPECT_EQ(BackgroundActivity::job(mac.plist(u"/tmp/jobs/com.example.app.agent.plist"_s, QVariantMap {}))->name,
        u"com.example.app.agent"_s);
}

TEST_F(BackgroundActivityTest, jobsReadsOnlyPlistFilesThatParse)
{
    const QString folder = mac.folder(u"/tmp/agents"_s);
    // Two of the five files count. An empty dictionary in binary form is still a job, while the
    // upper-case extension, the ".bak" suffix and the broken content are each skipped without
    // affecting the others.
    mac.plist(folder + u"/com.a.plist"_s, QVariantMap {{u"Program"_s, u"/bin/a"_s}});
    mac.plist(folder + u"/com.b.plist"_s, QVariantMap {}, PropertyList::Format::binary);
    mac.plist(folder + u"/com.c.PLIST"_s, QVariantMap {});
    mac.plist(folder + u"/com.d.plist.bak"_s, QVariantMap {});
    mac.write(folder + u"/com.e.plist"_s, "broken");

    QStringList names;
    for (const Job &job : BackgroundActivity::jobs(folder))
        names.append(job.name);
    // Sorted because the order of the returned jobs is not part of what is checked here.
    names.sort();
    EXPECT_EQ(names, QStringList({u"com.a"_s, u"com.b"_s}));
    EXPECT_TRUE(BackgroundActivity::jobs(mac.path(u"/tmp/none"_s)).isEmpty());
}

TEST_F(BackgroundActivityTest, aJobThatWouldStallTheReaderIsSkippedAtOnceInEveryFolder)
{
    int index = 0;
    for (const QString &folder : jobDirs) {
        // The last path component, such as "LaunchAgents", is what the second reader takes as the
        // job's location.
        const QString location = folder.mid(folder.lastIndexOf(u'/') + 1);
        for (const auto &[name, place] : HostilePlists::cases()) {
            SCOPED_TRACE(name);
            // The running number spans all folders, so each hostile entry keeps its own file. The
            // names start with the example's identifier, which would tie these jobs to it if they
            // were read.
            const QString path
                = mac.folder(folder) + u"/com.example.app.job"_s + QString::number(++index) + u".plist"_s;
            place(path);
            EXPECT_EQ(BackgroundActivity::job(path), std::nullopt);
            // The two readers report failure differently: one returns nothing, the other a job
            // with default values. Both must refuse the same file.
            EXPECT_EQ(launchdJob(path, location), LaunchdJob {});
        }
        EXPECT_TRUE(BackgroundActivity::jobs(folder).isEmpty());
    }
    // With every job folder full of unreadable entries, the app must still be found through its
    // running executable.
    EXPECT_TRUE(active({example.url + u"/Contents/MacOS/Example"_s}).contains(example.url))
        << "the jobs around them are still read";
}

// The encodings change only the bytes, so both readers must return the same program path from each
// file.
TEST_F(BackgroundActivityTest, aJobWithAByteOrderMarkOrInUtf16IsRead)
{
    const QByteArray xml = HostilePlists::xmlDictionary({{u"Program"_s, daemonTool}});
    int index = 0;
    for (const auto &[name, bytes] : HostilePlists::encodings(xml)) {
        SCOPED_TRACE(name);
        const QString folder = mac.userLibrary(u"LaunchAgents"_s);
        const QString path
            = mac.write(folder + u"/com.example.encoded"_s + QString::number(++index) + u".plist"_s, bytes);
        const auto read = BackgroundActivity::job(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->program, daemonTool);
        EXPECT_EQ(launchdJob(path, u"LaunchAgents"_s).programPaths, QStringList {daemonTool});
    }
}

} // namespace
