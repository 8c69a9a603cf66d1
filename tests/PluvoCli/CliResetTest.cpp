/*
 * Checks the reset command, which moves an app's cache and preferences to the Trash but keeps the
 * app, its data and what it shares with others, and then the sort orders of the list command. The
 * reset tests compare snapshots of the sample tree taken before and after, so an unexpected change
 * anywhere in it shows up. The Trash sandbox is set up under the harness's temporary path before
 * the first command runs. Exit code 2 marks a refused request, and 1 a reset that was declined or
 * had to skip something.
 */
#include "CliHarness.h"
#include "RunningBundle.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A missing key or a value that is not an array gives an empty list, and the order of the elements
// is kept.
QStringList strings(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    return result;
}

// Keeps the order of the output, which the sorting test depends on.
QStringList names(const QJsonArray &apps)
{
    QStringList result;
    for (const QJsonValue &app : apps)
        result.append(app[u"name"_s].toString());
    return result;
}

} // namespace

TEST(CliReset, MovesWhatTheAppMakesAgainAndKeepsTheAppItsDataAndWhatItShares)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const auto before = TreeSnapshot::take(h.mac().root());
    const QString library = h.mac().userLibrary();
    const QString prefs = library + u"/Preferences/com.example.app.plist"_s;

    const CliRun run = h.run({u"reset"_s, u"--yes"_s, u"--json"_s, u"Example"_s});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject plan = run.json()[u"plan"_s].toObject();
    EXPECT_EQ(strings(plan[u"apps"_s]), QStringList {u"Example"_s});
    // The two paths are the cache and the preferences file; the support folder and the group
    // container checked further down are not part of the plan.
    EXPECT_EQ(plan[u"pathCount"_s].toInt(), 2);
    const QJsonArray items = plan[u"items"_s].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0][u"path"_s].toString(), h.exampleCache);
    EXPECT_EQ(items[0][u"app"_s].toString(), h.example);
    EXPECT_EQ(items[0][u"kind"_s].toString(), u"exact"_s);
    EXPECT_EQ(items[0][u"reason"_s][u"rule"_s].toString(), u"bundleIdentifier"_s);
    EXPECT_GT(items[0][u"bytes"_s].toInteger(), 0);
    EXPECT_EQ(items[1][u"path"_s].toString(), prefs);

    const QJsonObject report = run.json()[u"report"_s].toObject();
    // The report names items by the places they were taken from, not by where they now lie in the
    // Trash.
    EXPECT_EQ(strings(report[u"trashed"_s]), (QStringList {h.exampleCache, prefs}));
    EXPECT_TRUE(strings(report[u"removedApps"_s]).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(h.example)) << "the app stays";
    EXPECT_TRUE(QFileInfo::exists(library + u"/Application Support/Example"_s)) << "its data stays";
    EXPECT_TRUE(QFileInfo::exists(library + u"/Group Containers/TEAMID123X.com.example.shared"_s))
        << "shared with Other";
    // The checks above look at single paths. This one covers the whole tree and lists each
    // difference that the moves to the Trash do not account for.
    EXPECT_EQ(TreeSnapshot::unexplained(before, TreeSnapshot::take(h.mac().root()), trash.trashed()), QStringList {});

    // Put back as a removal is.
    const CliRun undo = h.run({u"undo"_s});
    EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
}

TEST(CliReset, SaysItInWordsAsksLikeRemoveAndRefusesWhatItMayNotReset)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const auto before = TreeSnapshot::take(h.mac().root());

    // No terminal is attached and --yes is missing, so there is nobody to ask: the command refuses
    // with 2. An answer of "n" on a terminal, further down, ends with 1 instead.
    const CliRun refused = h.run({u"reset"_s, u"Example"_s});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(
        refused.err, u"pluvo-cli: nothing moved: without --yes, confirmation needs a terminal on standard input\n"_s);
    const CliRun dryRun = h.run({u"reset"_s, u"--dry-run"_s, u"Example"_s});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err.toStdString();
    // Only the start is compared, up to the point where the size would follow.
    EXPECT_TRUE(dryRun.out.startsWith(u"Reset Example?\n2 items, "_s)) << dryRun.out.toStdString();
    // A dry run still prints its plan as JSON, but the report is null because nothing was carried
    // out.
    EXPECT_TRUE(h.run({u"reset"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s}).json()[u"report"_s].isNull());
    const CliRun declined = h.runOnTerminal({u"reset"_s, u"Example"_s}, "n\n");
    EXPECT_EQ(declined.exitCode, 1) << declined.err.toStdString();
    // One comparison covers the refused, the dry and the declined runs. It has to come before the
    // Korean run, which really moves files.
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);

    const CliRun korean = h.run({u"reset"_s, u"--yes"_s, u"Example"_s}, u"ko"_s);
    EXPECT_EQ(korean.exitCode, 0) << korean.err.toStdString();
    EXPECT_TRUE(korean.out.contains(u"Example을(를) 초기화했습니다. 항목 2개, "_s)) << korean.out.toStdString();

    // The name fits two apps, so it is refused as ambiguous. The full path used next picks out one
    // of them.
    const CliRun nothing = h.run({u"reset"_s, u"--yes"_s, u"Twin"_s});
    EXPECT_EQ(nothing.exitCode, 2) << "two apps have that name";
    const QString twin = h.mac().path(u"/Applications/Twin.app"_s);
    const CliRun none = h.run({u"reset"_s, u"--yes"_s, u"--json"_s, twin});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.json()[u"plan"_s].isNull()) << "it left nothing to reset";
    // The same bundle can be named a second time because the run before found nothing to move.
    EXPECT_EQ(h.run({u"reset"_s, u"--yes"_s, twin}).out, u"Nothing to reset\n"_s);
}

TEST(CliReset, ARunningAppIsSkippedAsForARemoval)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // Declared after the harness and therefore destroyed before it, while the folder of the
    // executable is still there.
    const RunningBundle running(h.runner + u"/Contents/MacOS/Runner"_s);
    ASSERT_TRUE(running.isRunning());
    const QString prefs = h.mac().userLibrary() + u"/Preferences/com.example.runner.plist"_s;

    const CliRun run = h.run({u"reset"_s, u"--yes"_s, u"--json"_s, u"Runner"_s});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // Skipped items form an object from original path to reason, so the path itself serves as the
    // key.
    EXPECT_EQ(run.json()[u"report"_s][u"skipped"_s][prefs].toString(), u"appRunning"_s);
    EXPECT_TRUE(QFileInfo::exists(prefs));
}

TEST(CliListSort, OrdersByLastUseOrBySizeAndRefusesOtherWords)
{
    const CliHarness h;
    const CliRun byUse = h.run({u"list"_s, u"--json"_s, u"--sort"_s, u"last-used"_s});
    ASSERT_EQ(byUse.exitCode, 0) << byUse.err.toStdString();
    // Twin stands here twice because the sample tree has two apps of that name, each with its own
    // entry.
    EXPECT_EQ(names(byUse.json()[u"apps"_s].toArray()),
        (QStringList {u"Runner"_s, u"Twin"_s, u"Twin"_s, u"Example"_s, u"Other"_s}))
        << "never used first, by name; then the oldest";

    const CliRun bySize = h.run({u"list"_s, u"--json"_s, u"--sizes"_s, u"--sort=size"_s});
    ASSERT_EQ(bySize.exitCode, 0) << bySize.err.toStdString();
    const QJsonArray sized = bySize.json()[u"apps"_s].toArray();
    // The count is asserted first, because the loop below would pass without checking anything on
    // an empty list.
    ASSERT_EQ(sized.size(), 5);
    // Comparing neighbours is enough to prove the whole order, and equal sizes are allowed.
    for (qsizetype i = 1; i < sized.size(); ++i)
        EXPECT_GE(sized[i - 1][u"bytes"_s].toInteger(), sized[i][u"bytes"_s].toInteger());

    // The option is written as two words here and as --sort=size above; both spellings have to
    // give the same order.
    const CliRun unprinted = h.run({u"list"_s, u"--json"_s, u"--sort"_s, u"size"_s});
    ASSERT_EQ(unprinted.exitCode, 0);
    EXPECT_EQ(names(unprinted.json()[u"apps"_s].toArray()), names(sized)) << "measured to be ordered";
    EXPECT_FALSE(unprinted.json()[u"apps"_s][0].toObject().contains(u"bytes"_s)) << "printed only with --sizes";

    // The word is case-sensitive, so "Size" is refused, and so is giving the option twice, even
    // with two words that are valid on their own.
    for (const QStringList &bad :
        {QStringList {u"--sort"_s, u"Size"_s}, QStringList {u"--sort"_s, u"name"_s, u"--sort"_s, u"size"_s}}) {
        const CliRun refused = h.run(QStringList {u"list"_s} + bad);
        EXPECT_EQ(refused.exitCode, 2) << bad.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains(u"--sort takes one of name, size, last-used"_s)) << refused.err.toStdString();
    }
}
