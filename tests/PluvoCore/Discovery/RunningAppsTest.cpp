/*
 * Starts real processes from app bundles built in a temporary folder, then checks what the process
 * scan reports about them. Each test writes its bundles through the fixture, launches their
 * executables and only then takes a snapshot of running identifiers, since the result depends on
 * what is alive at that moment. Every started process stays in the fixture's list, so teardown can
 * end it whatever the test did.
 */
#include "Discovery/RunningApps.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/BackgroundActivity.h"
#include "FakeSignatures.h"
#include "HostilePlists.h"
#include "SampleMac.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Bundles whose main executable is a copy of a real program, started as real processes.
class RunningAppsTest : public ::testing::Test
{
protected:
    static QByteArray sleepProgram()
    {
        QFile file(u"/bin/sleep"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Returns the path of the executable inside the written bundle, ready to hand to start. An
    // empty bundleID leaves the sample's identifier unset, which the nameless case relies on.
    QString runnableApp(const QString &path, const QString &bundleID)
    {
        SampleApp app = mac.app(path).executable(sleepProgram());
        if (!bundleID.isEmpty())
            app.id(bundleID);
        app.write();
        return app.executablePath();
    }

    QProcess &start(const QString &executable)
    {
        // Holding each QProcess by pointer keeps the returned reference valid when the vector
        // grows with later starts.
        auto &process = *processes.emplace_back(std::make_unique<QProcess>());
        // The argument makes the copied sleep program run for 60 seconds, so it outlives the
        // checks yet ends by itself if it is never killed.
        process.start(executable, {u"60"_s});
        EXPECT_TRUE(process.waitForStarted()) << executable.toStdString();
        return process;
    }

    static void stop(QProcess &process)
    {
        process.kill();
        // Waiting matters as much as killing: a scan taken before the process has really gone
        // could still list it.
        process.waitForFinished();
    }

    void TearDown() override
    {
        // A test may already have stopped a process itself; stopping it again does nothing.
        for (const auto &process : processes)
            stop(*process);
    }

    // Declared first because mac takes its path on construction. Members are destroyed in reverse,
    // so the processes go before the folder that holds their executables.
    QTemporaryDir dir;
    SampleMac mac {dir.path()};
    FakeSignatures reader;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(RunningAppsTest, aRunningAppIsSeenUntilItStops)
{
    QProcess &process = start(runnableApp(u"/Applications/Example.app"_s, u"com.example.running"_s));
    const AppIdentity app = *AppCatalog::identity(mac.path(u"/Applications/Example.app"_s), reader);

    EXPECT_TRUE(runningBundleIDs().contains(u"com.example.running"_s));
    EXPECT_EQ(BackgroundActivity::activeApps({app}, {}, BackgroundActivity::runningExecutablePaths()),
        QSet<QString> {app.url});

    stop(process);

    EXPECT_FALSE(runningBundleIDs().contains(u"com.example.running"_s));
    EXPECT_TRUE(BackgroundActivity::activeApps({app}, {}, BackgroundActivity::runningExecutablePaths()).isEmpty());
}

TEST_F(RunningAppsTest, onlyExecutablesDirectlyInABundlesMacOSFolderCount)
{
    start(runnableApp(u"/Applications/One.app"_s, u"com.example.twice"_s));
    start(runnableApp(u"~/Applications/Two.app"_s, u"com.example.twice"_s));
    // The upper-case extension is the point here: this bundle runs like the others but must not be
    // counted.
    start(runnableApp(u"/Applications/Shout.APP"_s, u"com.example.shout"_s));
    start(runnableApp(u"/Applications/Nameless.app"_s, {}));
    const QString deeper = mac.path(u"/Applications/Deep.app/Contents/MacOS/bin/tool"_s);
    runnableApp(u"/Applications/Deep.app"_s, u"com.example.deep"_s);
    mac.write(deeper, sleepProgram());
    // A freshly written file needs the owner's execute bit before it can be launched. Deep.app's
    // main executable is written but not started, so only the nested tool could reveal its
    // identifier.
    QFile::setPermissions(deeper, QFile::permissions(deeper) | QFile::ExeOwner);
    start(deeper);

    const QSet<QString> ids = runningBundleIDs();

    EXPECT_TRUE(ids.contains(u"com.example.twice"_s));
    EXPECT_FALSE(ids.contains(u"com.example.shout"_s));
    EXPECT_FALSE(ids.contains(u"com.example.deep"_s));
    EXPECT_FALSE(ids.contains(QString()));
}

TEST_F(RunningAppsTest, aRunningBundleWhoseInfoPlistWouldStallTheReaderIsSkippedAtOnce)
{
    int index = 0;
    for (const auto &[name, place] : HostilePlists::cases()) {
        const QString bundle = u"/Applications/Hostile"_s + QString::number(++index) + u".app"_s;
        start(runnableApp(bundle, u"com.example.hostile"_s));
        // The process is already running from a well-formed bundle by now; its property list is
        // then swapped for the hostile one, with the old file removed to free the path.
        QFile::remove(mac.path(bundle + u"/Contents/Info.plist"_s));
        place(mac.path(bundle + u"/Contents/Info.plist"_s));
    }
    start(runnableApp(u"/Applications/Fine.app"_s, u"com.example.fine"_s));

    const QSet<QString> ids = runningBundleIDs();

    EXPECT_TRUE(ids.contains(u"com.example.fine"_s));
    EXPECT_FALSE(ids.contains(u"com.example.hostile"_s));
}

TEST_F(RunningAppsTest, aRunningBundleWithAByteOrderMarkOrInUtf16IsIdentified)
{
    QStringList expected;
    // Only the number of encodings is needed here, so the content passed in is empty. Each variant
    // is built again below with its own identifier.
    const qsizetype variants = HostilePlists::encodings({}).size();
    for (qsizetype index = 0; index < variants; ++index) {
        const QString id = u"com.example.encoded"_s + QString::number(index);
        const QString bundle = u"/Applications/Encoded"_s + QString::number(index) + u".app"_s;
        start(runnableApp(bundle, id));
        mac.write(bundle + u"/Contents/Info.plist"_s,
            HostilePlists::encodings(HostilePlists::xmlDictionary({{u"CFBundleIdentifier"_s, id}}))[index].bytes);
        expected.append(id);
    }

    const QSet<QString> ids = runningBundleIDs();

    for (const QString &id : expected)
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();
}

} // namespace
