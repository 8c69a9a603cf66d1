/*
 * Runs the command-line program against a sample tree to check the list of protected apps: how
 * entries get on and off it, how a removal respects it, and what becomes of its file when it is
 * damaged, written by two commands at once or kept on a full disk. Each test builds the harness
 * first, because the configuration and Trash folders are named under its temporary path. Commands
 * change the list, and the tests then read it back through the program's JSON output or straight
 * from the file. Exit code 2 stands here for a refused removal, 1 for a list that could not be
 * read or saved.
 */
#include "CliHarness.h"
#include "ConfigHome.h"
#include "SampleFiles.h"
#include "SmallDisk.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Gives empty bytes when the file cannot be opened, so a comparison with non-empty expected
// contents also fails if the file has vanished.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(CliProtect, RemoveRefusesAProtectedAppWithStatus2AndMovesNothing)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);

    // One operand is an app's name and the other an identifier; a single command has to accept
    // both forms.
    const CliRun protect = h.run({u"protect"_s, u"Example"_s, u"com.other.app"_s});
    ASSERT_EQ(protect.exitCode, 0) << protect.err.toStdString();
    EXPECT_TRUE(protect.out.contains(u"Protected: Example (com.example.app)"_s)) << protect.out.toStdString();

    const QJsonArray listed = h.run({u"protected"_s, u"--json"_s}).json()[u"protected"_s].toArray();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0][u"bundleID"_s].toString(), u"com.example.app"_s);
    EXPECT_EQ(listed[0][u"apps"_s][0][u"path"_s].toString(), h.example);
    EXPECT_EQ(listed[0][u"apps"_s][0][u"name"_s].toString(), u"Example"_s);
    const QJsonArray apps = h.run({u"list"_s, u"--json"_s}).json()[u"apps"_s].toArray();
    EXPECT_TRUE(apps[0][u"isProtected"_s].toBool());
    // The default of true makes a missing or non-boolean value fail here; a plain toBool() would
    // read it as false and pass.
    EXPECT_FALSE(apps[2][u"isProtected"_s].toBool(true));

    const auto before = TreeSnapshot::take(h.mac().root());
    // Runner is not protected but Other is. One protected operand must stop the whole command, so
    // the snapshot below also shows that Runner was not moved on its own.
    for (const QStringList &operands : {QStringList {u"Example"_s}, QStringList {u"Runner"_s, u"Other"_s}}) {
        const CliRun refused = h.run(QStringList {u"remove"_s, u"--yes"_s, u"--json"_s} + operands);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains(u"protected"_s)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(u"com.example.app"_s) || refused.err.contains(u"com.other.app"_s));
        EXPECT_TRUE(refused.out.isEmpty());
    }
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());

    // An identifier is taken off the list as it is, even when no app has it any more.
    const CliRun unprotect = h.run({u"unprotect"_s, u"com.example.app"_s, u"Other"_s});
    ASSERT_EQ(unprotect.exitCode, 0) << unprotect.err.toStdString();
    EXPECT_TRUE(h.run({u"protected"_s, u"--json"_s}).json()[u"protected"_s].toArray().isEmpty());
    // A dry run is enough to show that the refusal has gone, and it leaves the app in place.
    EXPECT_EQ(h.run({u"remove"_s, u"--dry-run"_s, u"Example"_s}).exitCode, 0);
}

TEST(CliProtect, ADamagedListIsReportedAndLeftAsItWas)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    QDir().mkpath(h.tempPath() + u"/config/Trellow Pluvo"_s);
    // The text ends after a comma inside the array, so it does not parse as JSON although one
    // identifier can still be made out.
    const QByteArray damaged = R"({"format": 1, "bundleIDs": ["com.example.app", )";
    QFile file(config.protectedFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    // Closing flushes the buffered bytes, which the commands below have to find in the file.
    file.close();

    // Both commands would write the list. They must fail instead of starting from an empty one,
    // which would drop what the file still holds.
    for (const QString &command : {u"protect"_s, u"unprotect"_s}) {
        const CliRun run = h.run({command, u"Other"_s});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"damaged"_s) && run.err.contains(config.protectedFile()))
            << run.err.toStdString();
    }
    EXPECT_EQ(h.run({u"protected"_s}).exitCode, 1);
    const CliRun list = h.run({u"list"_s, u"--json"_s});
    EXPECT_EQ(list.exitCode, 0) << "the rest of the program goes on, and says why";
    EXPECT_TRUE(list.err.contains(u"damaged"_s));
    EXPECT_EQ(contentsOf(config.protectedFile()), damaged);
}

// Two `protect` commands started together, round after round: each must find the other's change
// when it writes its own, or one identifier is lost while both say "Protected".
TEST(CliProtect, TwoProtectsAtTheSameMomentBothLast)
{
    constexpr int rounds = 15;
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    for (int round = 0; round < rounds; ++round) {
        // Without a file at the start of a round, identifiers saved in the round before cannot
        // hide a lost change, and the two commands also compete to create the file.
        QFile::remove(config.protectedFile());
        // The latch opens on the second arrival, so neither side starts its command before the
        // other is ready.
        std::latch start(2);
        CliRun second;
        std::thread racer([&] {
            start.arrive_and_wait();
            second = h.run({u"protect"_s, u"Other"_s});
        });
        start.arrive_and_wait();
        const CliRun first = h.run({u"protect"_s, u"Example"_s});
        // The fatal checks wait until after the join: returning from the test while the thread is
        // still joinable would end the whole process. The join also makes it valid to read
        // `second`, which the thread writes without a lock.
        racer.join();
        ASSERT_EQ(first.exitCode, 0) << "round " << round << first.err.toStdString();
        ASSERT_EQ(second.exitCode, 0) << "round " << round << second.err.toStdString();
        const QJsonArray listed = h.run({u"protected"_s, u"--json"_s}).json()[u"protected"_s].toArray();
        QStringList ids;
        for (const QJsonValue &entry : listed)
            ids.append(entry[u"bundleID"_s].toString());
        // The expected order is the same whichever command won the race.
        ASSERT_EQ(ids, (QStringList {u"com.example.app"_s, u"com.other.app"_s})) << "round " << round;
    }
}

TEST(CliProtect, AChangeThatCannotBeSavedSaysSoAndExitsWith1)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    const QString folder = QFileInfo(config.protectedFile()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder has to exist before the small disk is set up on it, and the list is written only
    // afterwards so that it lies on that disk.
    const SmallDisk small(folder, "64k");
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason();
    const QByteArray listed = R"({"format": 1, "bundleIDs": ["com.example.app", "com.other.app"]})";
    ASSERT_TRUE(SampleFiles::writeFile(config.protectedFile(), listed));
    // The list must be saved before the disk is filled, or there would be no room for it.
    small.fill();

    // Each changes the list, which is written whole again on a disk that takes nothing more.
    for (const QStringList &arguments : {QStringList {u"protect"_s, u"Runner"_s}, {u"unprotect"_s, u"Example"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = h.run(arguments);
        EXPECT_EQ(run.exitCode, 1);
        // Nothing may be announced on standard output for a change that was not kept.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(u"could not save"_s) && run.err.contains(config.protectedFile()))
            << run.err.toStdString();
        // The old list must survive byte for byte; a save that emptied the file before writing
        // would leave nothing here.
        EXPECT_EQ(contentsOf(config.protectedFile()), listed);
    }
}
