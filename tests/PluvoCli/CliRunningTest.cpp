// An app counts as running only through a process of the current user that runs the app's bundle
// in this tree: the same identifier elsewhere, or another user's process, is none of ours.
#include "CliHarness.h"
#include "RunningBundle.h"
#include "TrashSandbox.h"

#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr uid_t nobody = 65534;
} // namespace Config

std::optional<bool> runnerIsRunning(const CliHarness &h)
{
    const CliRun run = h.run({u"list"_s, u"--json"_s});
    for (const QJsonValue &app : run.json()[u"apps"_s].toArray()) {
        if (app[u"bundleID"_s].toString() == u"com.example.runner"_s)
            return app[u"isRunning"_s].toBool();
    }
    return std::nullopt;
}

QString executableOf(const QString &bundle)
{
    return bundle + u"/Contents/MacOS/Runner"_s;
}

// A bundle of the same identifier and executable as this tree's Runner, in a tree of its own.
QString twinElsewhere(const CliHarness &h)
{
    QFile sleeper(executableOf(h.runner));
    if (!sleeper.open(QIODevice::ReadOnly))
        return {};
    const SampleMac elsewhere(h.tempPath() + u"/elsewhere"_s);
    return elsewhere.app(u"/Applications/Runner.app"_s)
        .id(u"com.example.runner"_s)
        .executable(sleeper.readAll())
        .write();
}

// Another user goes through the test's folders to the executable.
bool letOthersThrough(const CliHarness &h)
{
    return QFile::setPermissions(h.tempPath(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
}

} // namespace

TEST(CliRunning, TheSameIdentifierRunningFromAnotherTreeIsNotThisTreesApp)
{
    const CliHarness h;
    const QString twin = twinElsewhere(h);
    ASSERT_FALSE(twin.isEmpty());
    const RunningBundle other(executableOf(twin));
    ASSERT_TRUE(other.isRunning());

    EXPECT_EQ(runnerIsRunning(h), false);
    const RunningBundle own(executableOf(h.runner));
    EXPECT_EQ(runnerIsRunning(h), true) << "this tree's own bundle runs";
}

TEST(CliRunning, AnotherUsersProcessOfTheBundleIsNotRunningForUs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can start a process as another user";
    const CliHarness h;
    ASSERT_TRUE(letOthersThrough(h));
    const RunningBundle theirs(executableOf(h.runner), Config::nobody);
    ASSERT_TRUE(theirs.isAlive());

    EXPECT_EQ(runnerIsRunning(h), false);
}

// Processes of the bundle's identifier that are not ours neither keep the app from going nor are
// asked to end when it goes: another tree's copy run by us, and (as root) another user's.
TEST(CliRunning, ProcessesThatAreNotOursNeitherHoldARemovalBackNorEnd)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const QString twin = twinElsewhere(h);
    ASSERT_FALSE(twin.isEmpty());
    const RunningBundle otherTree(executableOf(twin));
    ASSERT_TRUE(otherTree.isAlive());
    std::unique_ptr<RunningBundle> otherUser;
    if (::geteuid() == 0) {
        ASSERT_TRUE(letOthersThrough(h));
        otherUser = std::make_unique<RunningBundle>(executableOf(h.runner), Config::nobody);
        ASSERT_TRUE(otherUser->isAlive());
    }

    const CliRun run = h.run({u"remove"_s, u"--yes"_s, u"--json"_s, u"Runner"_s});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject report = run.json()[u"report"_s].toObject();
    EXPECT_TRUE(report[u"skipped"_s].toObject().isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(report[u"trashed"_s].toArray().contains(h.runner)) << run.out.toStdString();
    EXPECT_TRUE(report[u"endedHelpers"_s].toArray().isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(otherTree.isAlive());
    if (otherUser) {
        EXPECT_TRUE(otherUser->isAlive());
    }
}
