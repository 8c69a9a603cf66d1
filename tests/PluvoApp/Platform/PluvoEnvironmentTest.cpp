/*
 * Tests the parts that PluvoEnvironment puts together by running them as a whole on a sample Mac
 * in a temporary folder. makeModel builds the model, which then has to go through load, toggle,
 * prepare, makeRemovalPlan and remove in that order. Files really are moved, either into a trash
 * sandbox or by a script that plays Finder, so the tests compare the model's report with what is
 * on disk. Others check the launchd folder list and that a stop token cuts size walks short.
 */
#include "Platform/PluvoEnvironment.h"

#include "CoroTest.h"
#include "Leftovers/DiskSize.h"
#include "Printers.h"
#include "RunningBundle.h"
#include "SampleFiles.h"
#include "SampleGenerator.h"
#include "SampleMac.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns null when no row has the id. The row belongs to the model, so use the pointer before the
// model changes its rows.
const AppRow *rowOf(const AppListModel &model, const QString &bundleID)
{
    for (const AppRow &row : model.rows()) {
        if (row.app.bundleID == bundleID)
            return &row;
    }
    return nullptr;
}

} // namespace

TEST(PluvoEnvironment, LaunchdJobDirsAreTheFourFoldersInOrder)
{
    // Agents come before daemons, and within each pair the system folder comes before the one in
    // home.
    EXPECT_EQ(PluvoEnvironment::launchdJobDirs(SystemRoot(), u"/Users/ana"_s),
        (QStringList {u"/Library/LaunchAgents"_s, u"/Users/ana/Library/LaunchAgents"_s, u"/Library/LaunchDaemons"_s,
            u"/Users/ana/Library/LaunchDaemons"_s}));
    EXPECT_EQ(PluvoEnvironment::launchdJobDirs(SystemRoot(u"/tmp/mac"_s), u"/tmp/mac/Users/bo"_s).first(),
        u"/tmp/mac/Library/LaunchAgents"_s);
    EXPECT_EQ(PluvoEnvironment::systemLibrary(SystemRoot()), u"/Library"_s);
}

TEST(PluvoEnvironment, RemovesExactlyThePlannedPathsEndToEnd)
{
    QTemporaryDir dir;
    // Resolving symlinks in the temporary path keeps one place from having two spellings, since
    // paths are compared as text below.
    const QString base = QDir(dir.path()).canonicalPath();
    const TrashSandbox sandbox(base + u"/sandbox"_s);
    const SampleMac mac(base + u"/mac"_s);
    // Other apps that the removal must leave alone. The fixed date and seed keep them the same
    // from run to run.
    SampleGenerator::generate(
        mac, {.apps = 8, .today = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC), .seed = 7});

    const QString editor
        = mac.app(u"/Applications/Pluvo Test Editor.app"_s).id(u"org.pluvotest.editor"_s).payload(4096).write();
    const QString editorCache = mac.userFolder(u"Caches"_s, u"org.pluvotest.editor"_s, 8192, 3);
    const QString editorPrefs = mac.userFile(u"Preferences"_s, u"org.pluvotest.editor.plist"_s, 512);
    const QString editorState
        = mac.userFolder(u"Saved Application State"_s, u"org.pluvotest.editor.savedState"_s, 1024);
    // Lies beside the sample Mac, not inside it, so a link to it leads out of the area that may be
    // cleaned.
    const QString outsideData = base + u"/outside/editor-logs"_s;
    SampleFiles::writeFilled(outsideData + u"/keep.log"_s, 2048);
    const QString escapingLogs = mac.userLibrary(u"Logs/org.pluvotest.editor"_s);
    // The link has the name of an ordinary leftover and does get into the plan. It has to be
    // refused at removal, when its target is checked.
    SampleFiles::makeSymlink(escapingLogs, outsideData);

    // A real program is copied into the second app, so that one is running while its removal is
    // attempted.
    QFile sleeper(u"/bin/sleep"_s);
    ASSERT_TRUE(sleeper.open(QIODevice::ReadOnly));
    const SampleApp runnerApp
        = mac.app(u"/Applications/Pluvo Test Runner.app"_s).id(u"org.pluvotest.runner"_s).executable(sleeper.readAll());
    const QString runner = runnerApp.write();
    const QString runnerCache = mac.userFolder(u"Caches"_s, u"org.pluvotest.runner"_s, 4096);
    const RunningBundle running(runnerApp.executablePath());
    ASSERT_TRUE(running.isRunning());

    // The script runner's path does not exist, so the items go to the app's own trash and not
    // through Finder.
    const std::unique_ptr<AppListModel> model = PluvoEnvironment::makeModel(
        {.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = base + u"/no-osascript"_s}, true);
    await(model->load());
    ASSERT_EQ(model->phase().kind, AppListModel::Phase::Case::ready);
    ASSERT_TRUE(rowOf(*model, u"org.pluvotest.editor"_s));
    ASSERT_TRUE(rowOf(*model, u"org.pluvotest.runner"_s));
    EXPECT_TRUE(rowOf(*model, u"org.pluvotest.runner"_s)->isRunning);

    model->toggle(editor);
    model->toggle(runner);
    await(model->prepare(editor));
    await(model->prepare(runner));
    // Removal may not be possible the moment both prepare calls return, so wait before asking for
    // a plan.
    ASSERT_TRUE(spinUntil([&] { return model->canRemove(); }));
    const std::optional<RemovalPlan> plan = model->makeRemovalPlan();
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->requests.size(), 2);
    const QStringList editorPaths = plan->requests[0].paths;
    const QStringList runnerPaths = plan->requests[1].paths;
    for (const QString &path : {editor, editorCache, editorPrefs, editorState, escapingLogs})
        EXPECT_TRUE(editorPaths.contains(path)) << qPrintable(path);
    // The bundle leads its request, ahead of its leftovers.
    EXPECT_EQ(editorPaths.first(), editor);
    EXPECT_TRUE(runnerPaths.contains(runnerCache));

    const QStringList watched {mac.root(), base + u"/outside"_s};
    // Taken after the plan is made and just before the removal, so later differences come from
    // remove(). The outside folder is included to catch a link being followed.
    const QMap<QString, QByteArray> before = TreeSnapshot::take(watched);
    await(model->remove(*plan));
    ASSERT_EQ(model->phase().kind, AppListModel::Phase::Case::done);
    const RemovalReport report = model->phase().report;

    // Everything planned for the editor except the escaping link.
    QStringList expected = editorPaths;
    expected.removeAll(escapingLogs);
    const QMap<QString, QString> trashed = sandbox.trashed();
    // The sandbox's map is sorted by path, so it is compared as a set. The report is compared as a
    // list, because it has to keep the plan's order.
    EXPECT_EQ(QSet<QString>(trashed.keyBegin(), trashed.keyEnd()), QSet<QString>(expected.cbegin(), expected.cend()));
    EXPECT_EQ(report.trashed, expected);
    EXPECT_TRUE(report.failed.isEmpty());
    EXPECT_EQ(report.skipped.value(escapingLogs), SkipReason::rejected(SafetyRejection::symlinkEscapes));
    // A running app blocks its whole request, leftovers included.
    for (const QString &path : runnerPaths)
        EXPECT_EQ(report.skipped.value(path), SkipReason::appRunning()) << qPrintable(path);
    // The runner's paths plus the one escaping link, so nothing else was skipped.
    EXPECT_EQ(report.skipped.size(), runnerPaths.size() + 1);
    ASSERT_EQ(report.removedApps.size(), 1);
    EXPECT_EQ(report.removedApps.first().bundleID, u"org.pluvotest.editor"_s);

    // Each change on disk has to be accounted for by an item in the trash, so an empty list means
    // nothing else was touched.
    EXPECT_EQ(TreeSnapshot::unexplained(before, TreeSnapshot::take(watched), trashed), QStringList());
}

TEST(PluvoEnvironment, FinderIsAskedWhereTheScriptRunnerExists)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    const TrashSandbox sandbox(base + u"/sandbox"_s);
    const SampleMac mac(base + u"/mac"_s);
    const QString editor = mac.app(u"/Applications/Editor.app"_s).id(u"org.pluvotest.editor"_s).write();
    const QString cache = mac.userFolder(u"Caches"_s, u"org.pluvotest.editor"_s, 64);

    // Plays Finder by moving every item it is given into a folder of its own.
    const QString finderTrash = base + u"/finder-trash"_s;
    const QString runner = base + u"/osascript"_s;
    // The script drops its first two arguments and treats the rest as paths. Each is moved into a
    // folder named after the shell's process id.
    SampleFiles::writeFile(runner,
        (u"#!/bin/sh\nshift 2\nfor p in \"$@\"; do mkdir -p \""_s + finderTrash + u"/$$\" && mv \"$p\" \""_s
            + finderTrash + u"/$$/\"; done\n"_s)
            .toUtf8());
    SampleFiles::makeExecutable(runner);

    const std::unique_ptr<AppListModel> model
        = PluvoEnvironment::makeModel({.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = runner}, true);
    await(model->load());
    model->toggle(editor);
    await(model->prepare(editor));
    const std::optional<RemovalPlan> plan = model->makeRemovalPlan();
    ASSERT_TRUE(plan);
    await(model->remove(*plan));

    EXPECT_EQ(model->phase().report.trashed, (QStringList {editor, cache}));
    EXPECT_FALSE(QFileInfo::exists(editor));
    EXPECT_FALSE(QFileInfo::exists(cache));
    // Everything went through the script, so the app's own trash stayed empty.
    EXPECT_TRUE(sandbox.trashed().isEmpty());
}

TEST(PluvoEnvironment, AScriptRunnerThatIsAFolderLeavesTheTrashToUs)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    const TrashSandbox sandbox(base + u"/sandbox"_s);
    const SampleMac mac(base + u"/mac"_s);
    const QString editor = mac.app(u"/Applications/Editor.app"_s).id(u"org.pluvotest.editor"_s).write();
    const QString runner = base + u"/osascript"_s;
    // Something exists at the path but cannot be run, so mere existence must not be enough to
    // choose Finder.
    QDir().mkpath(runner);

    const std::unique_ptr<AppListModel> model
        = PluvoEnvironment::makeModel({.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = runner}, true);
    await(model->load());
    model->toggle(editor);
    await(model->prepare(editor));
    const std::optional<RemovalPlan> plan = model->makeRemovalPlan();
    ASSERT_TRUE(plan);
    await(model->remove(*plan));

    EXPECT_EQ(model->phase().report.trashed, QStringList {editor});
    EXPECT_EQ(sandbox.trashed().keys(), QStringList {editor});
    // The report also says where the item ended up, and that has to be its real place in the
    // sandbox.
    EXPECT_EQ(model->phase().report.placements.value(editor).path, sandbox.trashed().value(editor));
}

// The window that owns a model ends its size walks as it goes; a walk that went on would keep the
// process alive after its window closed.
TEST(PluvoEnvironment, SizeWalksEndWhenTheOwnerAsksThemTo)
{
    QTemporaryDir dir;
    const SampleMac mac(QDir(dir.path()).canonicalPath() + u"/mac"_s);
    const QString bundle = mac.app(u"/Applications/Pluvo Test Big.app"_s).id(u"org.pluvotest.big"_s).write();
    // Enough files that a walk cut short gives a size clearly different from the full one.
    constexpr int files = 3000;
    for (int i = 0; i < files; ++i)
        SampleFiles::writeFilled(bundle + u"/Contents/Resources/part"_s + QString::number(i), 1);
    const PluvoEnvironment::Paths paths {.root = mac.systemRoot(), .home = mac.home()};

    // stopped says whether the stop is requested, and whole whether the full size is then
    // expected.
    struct Case {
        bool stopped;
        bool whole;
    };
    for (const Case c : {Case {false, true}, Case {true, false}}) {
        std::stop_source walks;
        // Requested before the model exists, so the result does not depend on how fast the walk
        // runs.
        if (c.stopped)
            walks.request_stop();
        const std::unique_ptr<AppListModel> model = PluvoEnvironment::makeModel(paths, true, walks.get_token());
        await(model->load());
        await(model->prepare(bundle));
        const AppRow *row = rowOf(*model, u"org.pluvotest.big"_s);
        // The scan has to be there in both cases: stopping the walks must not keep prepare from
        // finishing.
        ASSERT_TRUE(row && row->scan);
        const qint64 bytes = row->bytes.value(bundle);
        const qint64 whole = DiskSize::allocatedBytes(bundle);
        // Compares two truths: without a stop the sizes must be equal, and with one they must
        // differ, by however much.
        EXPECT_EQ(bytes == whole, c.whole) << bytes << " of " << whole;
    }
}
