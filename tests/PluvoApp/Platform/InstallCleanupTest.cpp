/*
 * Runs InstallCleanup::runAtLaunch against a temporary folder tree that stands in for the system
 * root, then checks what it left on disk, ran, logged and showed. The fixture writes an app bundle
 * under /Volumes and hands out a Services value whose executable path lies inside it. Each test
 * lays out /Applications and /usr/bin/open before the call, and that layout decides which path the
 * install takes. The runner, alerts and log are shared between the fixture and the services, so a
 * test reads them once the call returns.
 */
#include "Platform/InstallCleanup.h"

#include "CoroTest.h"
#include "InstallFakes.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "Platform/ProcessRunner.h"
#include "RunningBundle.h"
#include "SampleApp.h"
#include "SampleFiles.h"
#include "TrashSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// The user id that the second running copy gets. It is used only when the test runs as root, so it
// always differs from the test's own id.
constexpr uid_t nobody = 65534;
} // namespace Config

// A bundle id of this test run only, so that quitting "other copies" never reaches a real one.
QString testBundleID()
{
    // The id stays the same for the whole process, so the bundle on the volume, an older installed
    // copy and a running copy all match each other.
    return u"com.brisolo.trellow.pluvo.test"_s + QString::number(QCoreApplication::applicationPid());
}

// Builds the complete English alert so that tests can compare it as one value. The detail ends up
// in the closing brackets: "open exit 1" gives "... open it from there. (open exit 1)".
Alert installFailure(const QString &detail)
{
    return {
        .style = Alert::Style::warning,
        .message = u"Could not install automatically"_s,
        .informative
        = u"Drag the Trellow Pluvo icon onto the Applications folder yourself, then open it from there. ("_s + detail
            + u')',
        .buttons = {u"OK"_s},
    };
}

class InstallCleanupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is a process-wide setting and the expected alerts are in English, so it has
        // to be set before the code under test builds a text.
        Lang::setCurrent(Lang::en);
        root = m_dir.filePath(u"mac"_s);
        home = m_dir.filePath(u"home"_s);
        QDir().mkpath(home);
        // The payload marks the new bundle: older copies are written without one, so payload.bin
        // at the installed path means that the copy took place. Nothing here creates
        // /Applications; a test that wants it makes it.
        volumeBundle
            = SampleApp(root + u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s).id(testBundleID()).payload(4096).write();
    }

    void TearDown() override { Lang::setCurrent(Lang::ko); }

    // Without a trasher the services get a DirectTrasher that moves items into the sandbox's trash
    // folder. The runner, alerts and log are passed as shared pointers, so whatever is recorded
    // through the services shows up in the fixture.
    InstallCleanup::Services services(std::shared_ptr<const Trashing> trasher = nullptr)
    {
        return {
            .root = SystemRoot(root),
            .home = home,
            .executablePath = volumeBundle + u"/Contents/MacOS/Trellow Pluvo"_s,
            .arguments = {u"--root"_s, root},
            .runner = runner,
            .trasher = trasher ? std::move(trasher) : std::make_shared<DirectTrasher>(m_trash.trashFolder()),
            .alerts = alerts,
            .log = log,
            .ejectPause = std::chrono::milliseconds(0),
            .quitPause = std::chrono::milliseconds(50),
        };
    }

    // Only its presence matters: the scripted runner answers in its place.
    void writeOpen()
    {
        // Leaving this helper out is how a test selects the other way to relaunch, where the
        // copied executable is started directly.
        SampleFiles::writeFile(root + u"/usr/bin/open"_s, "#!/bin/sh\n");
        SampleFiles::makeExecutable(root + u"/usr/bin/open"_s);
    }

    QTemporaryDir m_dir;
    // Must stay below m_dir: members are initialised in the order of declaration, and this path is
    // made from that folder.
    TrashSandbox m_trash {m_dir.filePath(u"trash"_s)};
    QString root;
    QString home;
    QString volumeBundle;
    std::shared_ptr<ScriptedRunner> runner = std::make_shared<ScriptedRunner>();
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
};

TEST_F(InstallCleanupTest, installsIntoWritableApplicationsAndOpensTheCopy)
{
    QDir().mkpath(root + u"/Applications"_s);
    writeOpen();

    // False means that this launch must not go on, because the installed copy has been opened in
    // its place.
    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    const QString installed = root + u"/Applications/Trellow Pluvo.app"_s;
    EXPECT_TRUE(QFileInfo(installed + u"/Contents/MacOS/Trellow Pluvo"_s).isExecutable());
    EXPECT_EQ(QFileInfo(installed + u"/Contents/Resources/payload.bin"_s).size(),
        QFileInfo(volumeBundle + u"/Contents/Resources/payload.bin"_s).size());
    // The detached field is left at false, so this also checks that open went through run() and
    // not startDetached().
    const QList<ScriptedRunner::Call> expected {{root + u"/usr/bin/open"_s, {u"-n"_s, installed}}};
    EXPECT_EQ(runner->calls(), expected);
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_TRUE(log->lines().isEmpty());
    // Hidden entries are listed too, so a temporary copy left behind under a dotted name would
    // fail the test.
    EXPECT_TRUE(QDir(root + u"/Applications"_s).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
        == QStringList {u"Trellow Pluvo.app"_s});
}

TEST_F(InstallCleanupTest, installsIntoTheHomeApplicationsWhenTheSharedOneIsNotWritable)
{
    // The shared folder is simply absent here, and the checks below make sure that it is not
    // created on the way to the one in the home folder.
    writeOpen();

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    EXPECT_TRUE(QFileInfo::exists(home + u"/Applications/Trellow Pluvo.app/Contents/Info.plist"_s));
    EXPECT_FALSE(QFileInfo::exists(root + u"/Applications"_s));
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(InstallCleanupTest, movesAnOlderCopyToTheTrashBeforeCopying)
{
    const QString installed = SampleApp(root + u"/Applications/Trellow Pluvo.app"_s).id(testBundleID()).write();
    // A marker found only in the old copy; where it turns up afterwards tells whether the bundle
    // was moved or overwritten.
    SampleFiles::writeFile(installed + u"/Contents/Resources/old-version"_s, "0.0.1");
    writeOpen();

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    // Maps each item's former path to its place in the trash. The assert comes before the lookup
    // because a missing key would give an empty string and a misleading path.
    const QMap<QString, QString> trashed = m_trash.trashed();
    ASSERT_TRUE(trashed.contains(installed));
    EXPECT_TRUE(QFileInfo::exists(trashed[installed] + u"/Contents/Resources/old-version"_s));
    EXPECT_FALSE(QFileInfo::exists(installed + u"/Contents/Resources/old-version"_s));
    EXPECT_TRUE(QFileInfo::exists(installed + u"/Contents/Resources/payload.bin"_s));
}

TEST_F(InstallCleanupTest, anOlderCopyThatCannotBeTrashedFailsTheInstall)
{
    const QString installed = SampleApp(root + u"/Applications/Trellow Pluvo.app"_s).id(testBundleID()).write();
    writeOpen();

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services(std::make_shared<RefusingTrasher>(u"Permission denied"_s))));

    EXPECT_EQ(log->lines(), QStringList {u"Install: could not copy to "_s + installed + u": Permission denied"_s});
    EXPECT_EQ(alerts->shown, QList<Alert> {installFailure(u"Permission denied"_s)});
    EXPECT_TRUE(runner->calls().isEmpty());
    // The older copy had no payload, so its absence shows that nothing was copied over the bundle
    // that could not be trashed.
    EXPECT_FALSE(QFileInfo::exists(installed + u"/Contents/Resources/payload.bin"_s));
}

TEST_F(InstallCleanupTest, aFailedCopyIsLoggedAndShown)
{
    // "/Applications" is a file here: writable, but nothing can be copied into it.
    SampleFiles::writeFile(root + u"/Applications"_s, "not a folder");
    writeOpen();

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    const QStringList lines = log->lines();
    ASSERT_EQ(lines.size(), 1);
    // The reason after the colon comes from the failed copy itself, so only the fixed start of the
    // line is compared.
    EXPECT_TRUE(lines[0].startsWith(u"Install: could not copy to "_s + root + u"/Applications/Trellow Pluvo.app: "_s))
        << lines[0].toStdString();
    ASSERT_EQ(alerts->shown.size(), 1);
    EXPECT_EQ(alerts->shown[0].style, Alert::Style::warning);
    EXPECT_EQ(alerts->shown[0].message, u"Could not install automatically");
    EXPECT_TRUE(runner->calls().isEmpty());
}

TEST_F(InstallCleanupTest, openFailingIsShownWithItsExitStatus)
{
    QDir().mkpath(root + u"/Applications"_s);
    writeOpen();
    // The program starts but ends with status 1, which is a different case from one that cannot be
    // started at all.
    runner->answer
        = [](const ScriptedRunner::Call &) { return ProcessRunning::Run {.started = true, .exitStatus = 1}; };

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    // The detail is made from the exit status. Unlike a failed copy, this case leaves the log
    // empty.
    EXPECT_EQ(alerts->shown, QList<Alert> {installFailure(u"open exit 1"_s)});
    EXPECT_TRUE(log->lines().isEmpty());
}

TEST_F(InstallCleanupTest, withoutOpenTheCopysExecutableIsStartedWithThisLaunchsArguments)
{
    QDir().mkpath(root + u"/Applications"_s);

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    const QString installed = root + u"/Applications/Trellow Pluvo.app"_s;
    // The last value marks a detached start, and the arguments are those that services() gave for
    // the current launch.
    const QList<ScriptedRunner::Call> expected {
        {installed + u"/Contents/MacOS/Trellow Pluvo"_s, {u"--root"_s, root}, true}};
    EXPECT_EQ(runner->calls(), expected);
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(InstallCleanupTest, aRelaunchThatCannotStartIsLoggedAndShown)
{
    QDir().mkpath(root + u"/Applications"_s);
    // The scripted runner hands the error text back from startDetached() when the run is not
    // marked as started, and that same text must reach both the log and the alert.
    runner->answer = [](const ScriptedRunner::Call &) { return ProcessRunning::Run {.error = u"No such file"_s}; };

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    const QString installed = root + u"/Applications/Trellow Pluvo.app"_s;
    EXPECT_EQ(log->lines(), QStringList {u"Install: could not reopen from "_s + installed + u": No such file"_s});
    EXPECT_EQ(alerts->shown, QList<Alert> {installFailure(u"No such file"_s)});
}

TEST_F(InstallCleanupTest, theFailureAlertFollowsTheLanguage)
{
    // Replaces the English set in SetUp, and has to come before the call because the alert is
    // built during it.
    Lang::setCurrent(Lang::ko);
    QDir().mkpath(root + u"/Applications"_s);
    writeOpen();
    runner->answer
        = [](const ScriptedRunner::Call &) { return ProcessRunning::Run {.started = true, .exitStatus = 1}; };

    InstallCleanup::runAtLaunch(services());

    const Alert expected {
        .style = Alert::Style::warning,
        .message = u"자동으로 설치하지 못했습니다"_s,
        .informative
        = u"Trellow Pluvo 아이콘을 응용 프로그램 폴더로 직접 끌어다 놓은 뒤, 거기서 열어 주세요. (open exit 1)"_s,
        .buttons = {u"확인"_s},
    };
    EXPECT_EQ(alerts->shown, QList<Alert> {expected});
}

// The user's own other copies are asked to quit; another user's copy is theirs and runs on.
TEST_F(InstallCleanupTest, otherRunningCopiesAreAskedToQuitFirst)
{
    // The bundle's executable is a copy of the sleep tool, so a real process runs from inside the
    // bundle and can be asked to quit.
    QFile sleeper(u"/bin/sleep"_s);
    ASSERT_TRUE(sleeper.open(QIODevice::ReadOnly));
    const SampleApp other
        = SampleApp(m_dir.filePath(u"elsewhere/Trellow Pluvo.app"_s)).id(testBundleID()).executable(sleeper.readAll());
    other.write();
    const RunningBundle running(other.executablePath());
    ASSERT_TRUE(running.isRunning());
    std::unique_ptr<RunningBundle> anotherUsers;
    // Only root can start a process as another user; otherwise the pointer stays null and the last
    // check is left out.
    if (::geteuid() == 0) {
        // The other user goes through the test's folder to the executable.
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeOther));
        // Runs from the very same bundle as the first copy, so the user is the only thing that
        // tells the two apart.
        anotherUsers = std::make_unique<RunningBundle>(other.executablePath(), Config::nobody);
        ASSERT_TRUE(anotherUsers->isAlive());
    }
    QDir().mkpath(root + u"/Applications"_s);
    writeOpen();

    EXPECT_FALSE(InstallCleanup::runAtLaunch(services()));

    // Waits rather than checking once, since the process may still be ending when the call
    // returns.
    EXPECT_TRUE(spinUntil([&] { return !running.isRunning(); }));
    if (anotherUsers) {
        EXPECT_TRUE(anotherUsers->isAlive());
    }
}

TEST_F(InstallCleanupTest, launchesOutsideABundleOrAnInstallerGoOn)
{
    InstallCleanup::Services elsewhere = services();
    // Three places that must not trigger an install: an executable with no bundle around it, a
    // bundle in an ordinary folder, and one in a subfolder of /Applications.
    const QStringList executables {
        m_dir.filePath(u"build/pluvo"_s),
        SampleApp(m_dir.filePath(u"Downloads/Trellow Pluvo.app"_s)).write() + u"/Contents/MacOS/Trellow Pluvo"_s,
        SampleApp(root + u"/Applications/Utilities/Trellow Pluvo.app"_s).write() + u"/Contents/MacOS/Trellow Pluvo"_s,
    };
    for (const QString &executable : executables) {
        elsewhere.executablePath = executable;
        EXPECT_TRUE(InstallCleanup::runAtLaunch(elsewhere)) << executable.toStdString();
    }
    // The runner keeps its calls across the loop, so one check covers all three launches.
    EXPECT_TRUE(runner->calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + u"/Applications/Trellow Pluvo.app"_s));
}

TEST_F(InstallCleanupTest, anInstalledLaunchGoesOnAndLooksForInstallerImages)
{
    InstallCleanup::Services installed = services();
    installed.executablePath
        = SampleApp(root + u"/Applications/Trellow Pluvo.app"_s).write() + u"/Contents/MacOS/Trellow Pluvo"_s;

    EXPECT_TRUE(InstallCleanup::runAtLaunch(installed));

    const ScriptedRunner::Call info {root + u"/usr/bin/hdiutil"_s, {u"info"_s, u"-plist"_s}};
    // The query may come after runAtLaunch has returned, so the test waits for it. Comparing the
    // whole list also demands that it is the only call.
    EXPECT_TRUE(spinUntil([&] { return runner->calls() == QList<ScriptedRunner::Call> {info}; }));
}

} // namespace
