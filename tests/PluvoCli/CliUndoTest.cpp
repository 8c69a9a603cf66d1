/*
 * Runs the command line against a sample Mac whose Trash is redirected beneath the harness's
 * temporary folder, then checks exit codes, JSON and printed text of the undo command. The harness
 * has to exist before the Trash sandbox, which takes its path from it. Where something is undone,
 * a removal is run first through the same harness, because undo works from the record that removal
 * leaves behind.
 */
#include "CliHarness.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Order and duplicates are dropped, so the trashed and putBack lists compare equal however each
// command arranges them. A value that is no array gives an empty set.
QSet<QString> stringSet(const QJsonValue &array)
{
    QSet<QString> result;
    for (const QJsonValue &value : array.toArray())
        result.insert(value.toString());
    return result;
}

TEST(CliUndo, PutsTheLastRemovalBackOnceAndListsIt)
{
    const CliHarness h;
    const TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const auto before = TreeSnapshot::take(h.mac().root());

    const CliRun removed = h.run({u"remove"_s, u"--yes"_s, u"--json"_s, u"Example"_s, u"Other"_s});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    const QSet<QString> trashed = stringSet(removed.json()[u"report"_s][u"trashed"_s]);
    // An empty set would let the putBack comparison below hold with nothing moved, so the test
    // stops here.
    ASSERT_FALSE(trashed.isEmpty());

    const QJsonArray listed = h.run({u"undo"_s, u"--list"_s, u"--json"_s}).json()[u"removals"_s].toArray();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0][u"items"_s].toInt(), trashed.size());
    EXPECT_FALSE(listed[0][u"undone"_s].toBool());
    EXPECT_TRUE(listed[0][u"undoneAt"_s].isNull());

    const CliRun undone = h.run({u"undo"_s, u"--json"_s});
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    const QJsonObject report = undone.json();
    EXPECT_EQ(report[u"status"_s].toString(), u"done"_s);
    EXPECT_EQ(stringSet(report[u"putBack"_s]), trashed);
    EXPECT_TRUE(report[u"notPutBack"_s].toObject().isEmpty());
    EXPECT_EQ(report[u"removal"_s][u"journal"_s], listed[0][u"journal"_s]);
    EXPECT_TRUE(report[u"removal"_s][u"undone"_s].toBool());
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);

    // The record stays listed after use, so a second undo finds it, exits with 1 and must leave
    // the tree as the first undo restored it.
    const CliRun again = h.run({u"undo"_s});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err.trimmed(), u"pluvo-cli: This removal was already put back; nothing was moved"_s);
    EXPECT_EQ(h.run({u"undo"_s, u"--json"_s}).json()[u"status"_s].toString(), u"alreadyDone"_s);
    EXPECT_TRUE(h.run({u"undo"_s, u"--list"_s}).out.contains(u"put back "_s));
    EXPECT_TRUE(h.run({u"undo"_s, u"--list"_s}, u"ko"_s).out.contains(u"항목 "_s));
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
}

TEST(CliUndo, ATakenPlaceIsReportedAndTheRestIsPutBack)
{
    const CliHarness h;
    const TrashSandbox trash(h.tempPath() + u"/trash"_s);
    ASSERT_EQ(h.run({u"remove"_s, u"--yes"_s, u"Example"_s}).exitCode, 0);
    // Recreating the removed cache folder occupies its old place. Undo must not overwrite it:
    // three items return, this one stays in the Trash, and the partial result exits with 1.
    QDir().mkpath(h.exampleCache);

    const CliRun english = h.run({u"undo"_s});
    EXPECT_EQ(english.exitCode, 1);
    EXPECT_TRUE(english.out.startsWith(u"3 items put back in place.\n"_s)) << english.out.toStdString();
    EXPECT_TRUE(english.out.contains(u"NOT PUT BACK"_s));
    EXPECT_TRUE(english.out.contains(h.exampleCache + u"  Left in the Trash: something else is at its place now"_s))
        << english.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(h.example));
    EXPECT_EQ(trash.trashed().keys(), QStringList {h.exampleCache});
}

TEST(CliUndo, WithoutARemovalSaysSo)
{
    const CliHarness h;
    const TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const CliRun run = h.run({u"undo"_s}, u"ko"_s);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), u"pluvo-cli: 되돌릴 삭제 기록이 없습니다"_s);
    const CliRun json = h.run({u"undo"_s, u"--json"_s});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.json()[u"status"_s].toString(), u"noRemoval"_s);
    EXPECT_TRUE(json.json()[u"removal"_s].isNull());
    EXPECT_EQ(h.run({u"undo"_s, u"--list"_s}).out.trimmed(), u"No removals are recorded"_s);
    EXPECT_EQ(h.run({u"undo"_s, u"--list"_s, u"--json"_s}).out.trimmed(), u"{\"removals\":[]}"_s);
    // A stray argument is a usage error with exit code 2, distinct from the 1 for having nothing
    // to undo.
    EXPECT_EQ(h.run({u"undo"_s, u"last"_s}).exitCode, 2);
}

} // namespace
