#include "Platform/FinderTrasher.h"

#include "CoroTest.h"
#include "Language/Lang.h"
#include "Printers.h"
#include "Removal/FinderScript.h"
#include "SampleFiles.h"
#include "System/NoFollowPath.h"
#include "TrashSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// Each path pinned to its folder as it is now, as the remover hands them over after its checks.
QList<TrashItem> pinned(const QStringList &paths)
{
    // Only the parent folder is resolved; the item's own path stays as given, so a link is pinned
    // as the link and not as its target. The parent must exist, but the item need not: several
    // tests pin paths where nothing is.
    QList<TrashItem> items;
    for (const QString &path : paths)
        items.append(*NoFollowPath::pin(path, QFileInfo(QFileInfo(path).path()).canonicalFilePath()));
    return items;
}

/// How the fake script runner plays Finder in one test.
struct Performance {
    // With 1 the script moves the first item and stops at the second; with 0 it stops before the
    // first; with -1 its "-ge 0" check fails each time, so the loop runs to the end.
    int moveFirst = -1; ///< how many of the items to move away; -1 for all
    QString errorOutput;
    int status = 0;
};

class FinderTrasherTest : public ::testing::Test
{
protected:
    // Members are initialised in this order and each path builds on the ones above it, so dir must
    // stay first. base is canonical so that paths made from it compare equal to resolved ones even
    // where the temporary folder lies behind a link.
    QTemporaryDir dir;
    QString base = QDir(dir.path()).canonicalPath();
    QString items = base + u"/items"_s;
    QString finderTrash = base + u"/finder-trash"_s;
    QString argsLog = base + u"/runner-args"_s;
    TrashSandbox sandbox {base + u"/sandbox"_s};

    void SetUp() override
    {
        QDir().mkpath(items);
        QDir().mkpath(finderTrash);
        Lang::setCurrent(Lang::en);
    }
    // The current language outlives the fixture object, so it is put back to Korean whatever the
    // test chose.
    void TearDown() override { Lang::setCurrent(Lang::ko); }

    QString item(const QString &name) const
    {
        const QString path = items + u'/' + name;
        SampleFiles::writeFile(path, name.toUtf8());
        return path;
    }

    /// Writes a runner that logs its arguments NUL-separated, moves items as Finder would, then
    /// prints the error output and exits with the status.
    QString runner(const Performance &performance) const
    {
        // The log is written before anything else, so its existence shows that the runner was
        // started. "shift 2" then drops "-e" and the script source and leaves only the paths. The
        // -L check lets dangling links be moved too, missing paths are skipped, and each item gets
        // its own numbered folder so that equal names cannot collide. The error output is pasted
        // between single quotes and so must not contain one.
        const QString path = base + u"/osascript"_s;
        const QString script = u"#!/bin/sh\n"_s + u"printf '%s\\0' \"$@\" > '"_s + argsLog + u"'\n"_s + u"shift 2\n"_s
            + u"n=0\n"_s + u"for p in \"$@\"; do\n"_s + u"    n=$((n + 1))\n"_s + u"    [ "_s
            + QString::number(performance.moveFirst) + u" -ge 0 ] && [ $n -gt "_s
            + QString::number(performance.moveFirst) + u" ] && break\n"_s
            + u"    if [ -e \"$p\" ] || [ -L \"$p\" ]; then mkdir -p \""_s + finderTrash + u"/$n\" && mv \"$p\" \""_s
            + finderTrash + u"/$n/\"; fi\n"_s + u"done\n"_s + u"printf '%s' '"_s + performance.errorOutput
            + u"' >&2\n"_s + u"exit "_s + QString::number(performance.status) + u"\n"_s;
        SampleFiles::writeFile(path, script.toUtf8());
        SampleFiles::makeExecutable(path);
        return path;
    }

    QStringList runnerArguments() const
    {
        QFile log(argsLog);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = log.readAll();
        // Each argument ends in NUL, so without dropping the last one the split would yield an
        // extra empty argument: "a\0b\0" would give three parts, not two.
        bytes.chop(1);
        QStringList arguments;
        for (const QByteArray &argument : bytes.split('\0'))
            arguments.append(QString::fromUtf8(argument));
        return arguments;
    }

    DirectTrasher direct() const { return DirectTrasher(sandbox.trashFolder()); }

    // The result is keyed by original path, so tests compare whole maps and the order of the batch
    // plays no part.
    static QMap<QString, TrashOutcome> trash(const Trashing &trasher, const QStringList &paths)
    {
        return await(trasher.trash(pinned(paths)));
    }
};

QMap<QString, TrashOutcome> allWith(const QStringList &paths, const TrashOutcome &outcome)
{
    QMap<QString, TrashOutcome> outcomes;
    for (const QString &path : paths)
        outcomes.insert(path, outcome);
    return outcomes;
}

} // namespace

// The other tests pass a runner path of their own, so the default is checked here without starting
// it.
TEST(FinderTrasherDefaults, RunsTheSystemScriptRunner)
{
    EXPECT_EQ(QString::fromUtf16(FinderTrasher::defaultScriptRunner), u"/usr/bin/osascript"_s);
}

TEST_F(FinderTrasherTest, EmptyBatchStartsNoProcess)
{
    const FinderTrasher trasher(runner({}), direct());
    EXPECT_TRUE(trash(trasher, {}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(argsLog));
}

TEST_F(FinderTrasherTest, PathsReachTheRunnerUnchangedOneArgumentEach)
{
    // The names carry spaces, quotes, shell expansions, non-ASCII letters and an option-like "-e",
    // which would be split or altered if a shell parsed them on the way. The last path is never
    // created.
    const QStringList paths {
        item(u"Application Support folder"_s),
        item(u"it's \"quoted\" $HOME `id` *"_s),
        item(u"한글 이름 café"_s),
        item(u"-e"_s),
        items + u"/removed by someone else"_s,
    };
    const FinderTrasher trasher(runner({}), direct());

    // The path that was never created also counts as trashed on this route, since it is absent
    // once the runner has ended normally.
    EXPECT_EQ(trash(trasher, paths), allWith(paths, TrashOutcome::trashed()));
    EXPECT_EQ(runnerArguments(), QStringList({u"-e"_s, FinderScript::source()}) + paths);
    for (const QString &path : paths)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    // An empty sandbox shows that the direct route was not used.
    EXPECT_TRUE(sandbox.trashed().isEmpty());
}

TEST_F(FinderTrasherTest, WhatIsStillPresentAfterTheRunFailsWithTheReason)
{
    struct Case {
        const char *name;
        Performance performance;
        QString reason;
    };
    // The reason comes from the error output with surrounding whitespace removed, and falls back
    // to a general sentence when nothing remains. The number -128 means a cancelled prompt only at
    // the end of the trimmed text; with words after it, the text is passed on as it is. The number
    // -1743 with status 0 is reported as a reason and does not start the direct route.
    const QList<Case> cases {
        {"cancelled prompt",
            {.moveFirst = 1, .errorOutput = u"execution error: User canceled. (-128)\n"_s, .status = 1},
            u"The password prompt was cancelled"_s},
        {"other error",
            {.moveFirst = 1, .errorOutput = u"  execution error: Finder got an error. (-10006)\n"_s, .status = 1},
            u"execution error: Finder got an error. (-10006)"_s},
        {"words after the number", {.moveFirst = 1, .errorOutput = u"error (-128) while deleting"_s, .status = 1},
            u"error (-128) while deleting"_s},
        {"silent error", {.moveFirst = 1, .errorOutput = u" \n\t"_s, .status = 1}, u"Finder could not move it"_s},
        {"normal end, nothing moved", {.moveFirst = 0}, u"Finder could not move it"_s},
        {"refused Finder but status 0", {.moveFirst = 0, .errorOutput = u"Not authorized. (-1743)"_s},
            u"Not authorized. (-1743)"_s},
    };
    for (const Case &c : cases) {
        // Both items are written again in each round, because the round before may have moved the
        // first one away.
        const QString first = item(u"first"_s);
        const QString second = item(u"second item"_s);
        const FinderTrasher trasher(runner(c.performance), direct());

        // With moveFirst at 1 the first item is gone after the run, so it counts as trashed
        // although the runner exits with status 1. Only the item left behind carries the reason.
        const TrashOutcome firstOutcome
            = c.performance.moveFirst == 1 ? TrashOutcome::trashed() : TrashOutcome::failed(c.reason);
        EXPECT_EQ(trash(trasher, {first, second}),
            (QMap<QString, TrashOutcome> {{first, firstOutcome}, {second, TrashOutcome::failed(c.reason)}}))
            << c.name;
        EXPECT_TRUE(QFileInfo::exists(second)) << c.name;
        EXPECT_TRUE(sandbox.trashed().isEmpty()) << c.name;
    }
}

TEST_F(FinderTrasherTest, CancelledPromptIsWordedInKorean)
{
    // This overrides the English set by SetUp and has to come before the run that words the
    // reason.
    Lang::setCurrent(Lang::ko);
    const QString first = item(u"first"_s);
    const FinderTrasher trasher(
        runner({.moveFirst = 0, .errorOutput = u"User canceled. (-128)"_s, .status = 1}), direct());
    EXPECT_EQ(trash(trasher, {first}), allWith({first}, TrashOutcome::failed(u"암호 입력을 취소했습니다"_s)));
}

TEST_F(FinderTrasherTest, RefusedControlOfFinderSendsTheWholeBatchToTheFileManager)
{
    const QStringList paths {item(u"one"_s), item(u"two 두"_s)};
    // The direct route reports a missing path as failed, whereas the Finder route counts it as
    // trashed. This item therefore also shows which route gave the outcome.
    const QString missing = items + u"/gone"_s;
    const FinderTrasher trasher(
        runner({.moveFirst = 0,
            .errorOutput = u"execution error: Not authorized to send Apple events to Finder. (-1743)\n"_s,
            .status = 1}),
        direct());

    const QMap<QString, TrashOutcome> outcomes = trash(trasher, paths + QStringList {missing});

    EXPECT_EQ(outcomes.value(paths[0]).kind, TrashOutcome::Case::trashed);
    EXPECT_EQ(outcomes.value(paths[1]).kind, TrashOutcome::Case::trashed);
    ASSERT_TRUE(outcomes.contains(missing));
    EXPECT_EQ(outcomes.value(missing).kind, TrashOutcome::Case::failed);
    EXPECT_FALSE(outcomes.value(missing).reason.isEmpty());

    const QMap<QString, QString> trashed = sandbox.trashed();
    // QMap returns its keys sorted, so this comparison needs paths to be listed in sorted order:
    // "one" before "two 두".
    EXPECT_EQ(trashed.keys(), paths);
    for (const QString &path : paths)
        EXPECT_TRUE(QFileInfo::exists(trashed.value(path))) << qPrintable(path);
    EXPECT_EQ(QDir(finderTrash).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(FinderTrasherTest, RunnerThatCannotStartFailsWithTheStartError)
{
    const QString absent = base + u"/no-such-runner"_s;
    // A separate QProcess is started on the same absent path to learn the error text, so the test
    // does not depend on the wording of one platform or Qt version.
    QProcess probe;
    probe.start(absent, {});
    probe.waitForStarted();
    const QString startError = probe.errorString();
    ASSERT_FALSE(startError.isEmpty());

    const QString first = item(u"first"_s);
    EXPECT_EQ(trash(FinderTrasher(absent, direct()), {first}), allWith({first}, TrashOutcome::failed(startError)));
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(FinderTrasherTest, DanglingLinkLeftBehindIsNotReportedAsTrashed)
{
    // QFileInfo::exists() follows links and returns false for a dangling one, so a presence check
    // built on it would take this link for moved. The link itself has to be looked at.
    const QString link = items + u"/dangling"_s;
    SampleFiles::makeSymlink(link, items + u"/nowhere"_s);
    const FinderTrasher trasher(runner({.moveFirst = 0}), direct());
    EXPECT_EQ(trash(trasher, {link}), allWith({link}, TrashOutcome::failed(u"Finder could not move it"_s)));
}

TEST_F(FinderTrasherTest, DirectTrasherRecordsWhereEachItemCameFrom)
{
    const QString file = item(u"prefs.plist"_s);
    const QString folder = items + u"/Caches item"_s;
    SampleFiles::writeFile(folder + u"/data.bin"_s, "cache");
    const QString missing = items + u"/gone"_s;

    const QMap<QString, TrashOutcome> outcomes = trash(direct(), {file, folder, missing});

    EXPECT_EQ(outcomes.value(file).kind, TrashOutcome::Case::trashed);
    EXPECT_EQ(outcomes.value(folder).kind, TrashOutcome::Case::trashed);
    EXPECT_EQ(outcomes.value(missing).kind, TrashOutcome::Case::failed);
    EXPECT_FALSE(outcomes.value(missing).reason.isEmpty());
    const QMap<QString, QString> trashed = sandbox.trashed();
    // The keys come back sorted, and "Caches item" precedes "prefs.plist" because an upper-case C
    // sorts before a lower-case p.
    EXPECT_EQ(trashed.keys(), (QStringList {folder, file}));
    QFile moved(trashed.value(folder) + u"/data.bin"_s);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "cache");
}

TEST_F(FinderTrasherTest, DirectTrasherMakesAMissingTrashFolder)
{
    // The sandbox's data folder is removed after the fixture is built, so trashing has to create
    // the folders it needs before it can move the file.
    ASSERT_TRUE(QDir(base + u"/sandbox/data"_s).removeRecursively());
    const QString file = item(u"prefs.plist"_s);

    EXPECT_EQ(trash(direct(), {file}).value(file).kind, TrashOutcome::Case::trashed);
    EXPECT_EQ(sandbox.trashed().keys(), QStringList {file});
    EXPECT_TRUE(QFileInfo::exists(sandbox.trashed().value(file)));
}
