#include "CoroTest.h"
#include "DemoMac.h"
#include "Discovery/BackgroundActivity.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "Platform/OwnProcessEnding.h"
#include "Removal/JobStopper.h"
#include "Removal/Remover.h"
#include "SampleFiles.h"
#include "SampleMac.h"
#include "TrashSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// The real direct trasher, except that it fails the items it is told to.
class FailingTrasher final : public Trashing
{
public:
    FailingTrasher(DirectTrasher direct, QStringList failing)
        : m_direct(std::move(direct))
        , m_failing(std::move(failing))
    { }

    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override
    {
        QMap<QString, TrashOutcome> outcomes;
        QList<TrashItem> moving;
        for (const TrashItem &item : std::as_const(items)) {
            if (m_failing.contains(item.path))
                outcomes.insert(item.path, TrashOutcome::failed(u"Refused for the test"_s));
            else
                moving.append(item);
        }
        const QMap<QString, TrashOutcome> moved = co_await m_direct.trash(moving);
        outcomes.insert(moved);
        co_return outcomes;
    }

private:
    DirectTrasher m_direct;
    QStringList m_failing;
};

QCoro::Task<QSet<QString>> nothingRunning()
{
    co_return QSet<QString>();
}

/// A long sleeper started from `program` (a copy of the sleep tool, written there unless present) with
/// `arguments` after it, optionally as another user; killed when the test ends.
class Sleeper final
{
public:
    explicit Sleeper(const QString &program, const QStringList &arguments = {u"600"_s}, const QStringList &asUser = {})
    {
        QFile sleep(u"/bin/sleep"_s);
        const bool placed = QFileInfo::exists(program)
            || (sleep.open(QIODevice::ReadOnly) && SampleFiles::writeFile(program, sleep.readAll())
                && SampleFiles::makeExecutable(program));
        if (!placed)
            return;
        if (asUser.isEmpty())
            m_process.start(program, arguments);
        else
            m_process.start(u"setpriv"_s, asUser + QStringList {program} + arguments);
        m_process.waitForStarted();
    }
    ~Sleeper()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Sleeper(const Sleeper &) = delete;
    Sleeper &operator=(const Sleeper &) = delete;

    /// Whether the process runs from its program yet (setpriv replaces itself with it).
    bool runs(const QString &program) const
    {
        return QFileInfo(u"/proc/%1/exe"_s.arg(m_process.processId())).symLinkTarget() == program;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// Waits for the end that a signal asked for; false when it did not come.
    bool ends()
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(30000);
        return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::CrashExit;
    }

private:
    QProcess m_process;
};

class JobStoppingTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString base = QDir(dir.path()).canonicalPath();
    TrashSandbox sandbox {base + u"/sandbox"_s};
    SampleMac mac {base + u"/mac"_s};
    QString app = mac.app(u"/Applications/Agented.app"_s).id(u"com.example.agented"_s).write();
    AppIdentity identity {.url = app, .bundleID = u"com.example.agented"_s, .name = u"Agented"_s};
    QString support = mac.userFolder(u"Application Support"_s, u"Agented"_s, 4096);
    QString agent = support + u"/agent"_s;
    QString plist = mac.userLaunchAgent(u"com.example.agented.agent"_s, {.program = agent});

    void SetUp() override { Lang::setCurrent(Lang::en); }
    void TearDown() override { Lang::setCurrent(Lang::ko); }

    RemovalReport remove(std::shared_ptr<const Trashing> trasher, const QStringList &paths) const
    {
        const Remover remover(std::move(trasher), SafetyGuard(mac.home(), mac.systemRoot()), &nothingRunning,
            std::make_shared<const OwnProcessEnding>());
        return await(remover.run({{.app = identity, .paths = paths}}));
    }
    RemovalReport remove(const QStringList &paths) const
    {
        return remove(std::make_shared<const DirectTrasher>(sandbox.trashFolder()), paths);
    }
};

} // namespace

TEST_F(JobStoppingTest, AnAgentWhosePropertyListMovedIsStopped)
{
    Sleeper running(agent);
    ASSERT_TRUE(spinUntil([&] { return running.runs(agent); }));
    // Another app's job with a program of the same name, elsewhere, is not this job.
    const QString otherAgent = mac.userFolder(u"Application Support"_s, u"Other"_s) + u"/agent"_s;
    const QString otherPlist = mac.userLaunchAgent(u"com.example.other.agent"_s, {.program = otherAgent});
    Sleeper other(otherAgent);
    ASSERT_TRUE(spinUntil([&] { return other.runs(otherAgent); }));

    const RemovalReport report = remove({app, plist, support});

    EXPECT_EQ(report.trashed, (QStringList {app, plist, support}));
    EXPECT_EQ(report.stoppedJobs, QStringList {plist});
    EXPECT_TRUE(running.ends());
    EXPECT_TRUE(other.isRunning());
    EXPECT_TRUE(QFileInfo::exists(otherPlist));
}

// A program that did not move may be a tool anyone runs: only the process with the job's whole
// command line is the job's.
TEST_F(JobStoppingTest, AJobWhoseProgramStayedIsKnownByItsWholeCommandLine)
{
    const QString job = mac.userLaunchAgent(
        u"com.example.agented.watcher"_s, {.program = std::nullopt, .programArguments = {agent, u"600"_s}});
    Sleeper running(agent, {u"600"_s});
    ASSERT_TRUE(spinUntil([&] { return running.runs(agent); }));
    Sleeper someoneElses(agent, {u"601"_s});
    ASSERT_TRUE(spinUntil([&] { return someoneElses.runs(agent); }));
    // A job of the same program that was not running is not told as stopped.
    const QString idle = mac.userLaunchAgent(
        u"com.example.agented.idle"_s, {.program = std::nullopt, .programArguments = {agent, u"602"_s}});

    const RemovalReport report = remove({app, job, idle});

    EXPECT_EQ(report.trashed, (QStringList {app, job, idle}));
    EXPECT_EQ(report.stoppedJobs, QStringList {job});
    EXPECT_TRUE(running.ends());
    EXPECT_TRUE(someoneElses.isRunning());
}

TEST_F(JobStoppingTest, AnAgentWhosePropertyListDidNotMoveKeepsRunning)
{
    Sleeper running(agent);
    ASSERT_TRUE(spinUntil([&] { return running.runs(agent); }));

    const RemovalReport report
        = remove(std::make_shared<const FailingTrasher>(DirectTrasher(sandbox.trashFolder()), QStringList {plist}),
            {app, plist, support});

    EXPECT_TRUE(report.failed.contains(plist));
    EXPECT_TRUE(report.trashed.contains(support));
    EXPECT_TRUE(report.stoppedJobs.isEmpty());
    EXPECT_TRUE(running.isRunning());
}

TEST_F(JobStoppingTest, AJobInASystemAreaIsNeverStopped)
{
    const QString systemAgent = mac.systemLaunchAgent(u"com.example.agented.system"_s, {.program = agent});
    const QString systemDaemon = mac.systemLaunchDaemon(u"com.example.agented.daemon"_s, {.program = agent});
    Sleeper running(agent);
    ASSERT_TRUE(spinUntil([&] { return running.runs(agent); }));

    // Through the remover the system Library is out of reach altogether.
    const RemovalReport report = remove({app, systemAgent, systemDaemon, support});
    EXPECT_FALSE(report.trashed.contains(systemAgent));
    EXPECT_TRUE(report.stoppedJobs.isEmpty());
    EXPECT_TRUE(running.isRunning());

    // And the stopper would not take one even from a report that said it moved.
    RemovalReport moved = report;
    for (const QString &job : {systemAgent, systemDaemon}) {
        moved.trashed.append(job);
        moved.placements.insert(job, {.path = job, .infoPath = {}, .item = {}, .info = {}});
    }
    const JobStopper stopper(std::make_shared<const OwnProcessEnding>(), mac.home());
    EXPECT_TRUE(stopper.movedJobs(moved).isEmpty());
}

TEST_F(JobStoppingTest, AProcessOfAnotherUserIsNeverSignalled)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
        GTEST_SKIP() << "starting a process as another user needs root and setpriv";
    // The other user must be able to reach and run the program.
    for (QString folder = support; folder.startsWith(base) && folder != base; folder = QFileInfo(folder).path())
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(base, QFile::permissions(base) | QFile::ExeOther | QFile::ReadOther);
    Sleeper theirs(agent, {u"600"_s}, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s});
    ASSERT_TRUE(spinUntil([&] { return theirs.runs(agent); }));
    Sleeper ours {agent};
    ASSERT_TRUE(spinUntil([&] { return ours.runs(agent); }));

    const RemovalReport report = remove({app, plist, support});

    EXPECT_EQ(report.stoppedJobs, QStringList {plist});
    EXPECT_TRUE(ours.ends());
    EXPECT_TRUE(theirs.isRunning());
}

// The user moved the app to the Trash by hand and its agent runs on from there: once the agent's
// property list moves, the process launchd started from the app's old place ends, and only it.
TEST_F(JobStoppingTest, AnAgentOfAnAppAlreadyInTheTrashStopsWhenItsPropertyListMoves)
{
    const QString helper = app + u"/Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper"_s;
    const QString job = mac.userLaunchAgent(
        u"com.example.agented.helper"_s, {.program = std::nullopt, .programArguments = {helper, u"600"_s}});
    Sleeper running(helper, {u"600"_s});
    Sleeper someoneElses(helper, {u"601"_s});
    ASSERT_TRUE(spinUntil([&] { return running.runs(helper) && someoneElses.runs(helper); }));
    const QString files = sandbox.trashFolder() + u"/files"_s;
    const QString trashed = files + u"/Agented.app"_s;
    ASSERT_TRUE(QDir().mkpath(files) && QDir().rename(app, trashed));
    const QString nowAt = trashed + helper.mid(app.size());
    ASSERT_TRUE(spinUntil([&] { return running.runs(nowAt); }));

    const Remover remover(std::make_shared<const DirectTrasher>(sandbox.trashFolder()),
        SafetyGuard(mac.home(), mac.systemRoot()), &nothingRunning, std::make_shared<const OwnProcessEnding>());
    const AppIdentity inTrash {.url = trashed, .bundleID = identity.bundleID, .name = identity.name};
    const RemovalReport report = await(remover.run({{.app = inTrash, .paths = {job}}}));

    EXPECT_EQ(report.trashed, QStringList {job});
    EXPECT_EQ(report.stoppedJobs, QStringList {job});
    EXPECT_TRUE(running.ends());
    EXPECT_TRUE(someoneElses.isRunning());
}

TEST_F(JobStoppingTest, HelpersInsideTheBundleEndBeforeItMoves)
{
    const QString helper = app + u"/Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper"_s;
    Sleeper running(helper);
    ASSERT_TRUE(spinUntil([&] { return running.runs(helper); }));

    const RemovalReport report = remove({app});

    EXPECT_EQ(report.trashed, QStringList {app});
    EXPECT_EQ(report.endedHelpers, QStringList {helper});
    EXPECT_TRUE(running.ends());
}

// A newcomer trying the demo finds one app whose launch agent really runs.
TEST(DemoAgent, OneDemoAppHasARunningAgent)
{
    const DemoMac demo;
    ASSERT_TRUE(demo.isValid());
    const QString app = demo.agentApp();
    ASSERT_FALSE(app.isEmpty());
    const QString agents = demo.mac().userLibrary(u"LaunchAgents"_s);
    const QSet<QString> running = BackgroundActivity::runningExecutablePaths();
    const QList<BackgroundActivity::Job> jobs = BackgroundActivity::jobs(agents);
    EXPECT_TRUE(std::any_of(jobs.cbegin(), jobs.cend(),
        [&](const BackgroundActivity::Job &job) { return job.program && running.contains(*job.program); }));
    EXPECT_FALSE(running.contains(app + u"/Contents/MacOS/"_s + app.section(u'/', -1).chopped(4)))
        << "the app itself is not running, so it can be removed";
}
