/*
 * Runs pluvo-cli on a small sample Mac and pins how the list of excluded paths steers scan,
 * remove, reset and orphans. Each test points the settings and the Trash at folders of its own
 * under the harness's temporary directory before the first run, since the commands share state
 * only through what they leave on disk. The first three exclude a path, read the plan as JSON from
 * the command, then check the sandboxed Trash and the folders that must still stand. The last one
 * starts from a list that cannot be used and expects refusals with nothing changed.
 */
#include "CliHarness.h"
#include "ConfigHome.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Paths of the plan in the order the command printed them. A document without a plan or items
// gives an empty list rather than a failure, so a test that only looks for absent paths must also
// look for one that is present.
QStringList planPaths(const QJsonObject &run)
{
    QStringList paths;
    for (const QJsonValue &item : run[u"plan"_s][u"items"_s].toArray())
        paths.append(item[u"path"_s].toString());
    return paths;
}

// A file that is missing or cannot be opened reads as empty, which differs from any content a test
// wrote and so still fails the comparison.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(CliExclusions, AnExcludedItemAndAllInsideItIsNeverPlannedByRemove)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const QString support = h.mac().userLibrary(u"Application Support/Example"_s);

    // The cache goes in first and the support folder carries a trailing slash; the listing below
    // has to come back with support first and without that slash.
    const CliRun excluded = h.run({u"exclude"_s, h.exampleCache, support + u"/"_s});
    ASSERT_EQ(excluded.exitCode, 0) << excluded.err.toStdString();
    EXPECT_TRUE(excluded.out.contains(u"Never offered again: "_s + h.exampleCache)) << excluded.out.toStdString();
    const QJsonArray listed = h.run({u"excluded"_s, u"--json"_s}).json()[u"excluded"_s].toArray();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0][u"path"_s].toString(), support) << "kept in its clean form";
    EXPECT_TRUE(listed[1][u"exists"_s].toBool());

    // Shown among what stays, with the reason.
    const QJsonObject scan = h.run({u"scan"_s, u"--json"_s, u"Example"_s}).json()[u"scans"_s][0].toObject();
    // Exclusions are reported in a field of their own, next to the scan's items.
    EXPECT_EQ(scan[u"excluded"_s].toVariant().toStringList(), (QStringList {support, h.exampleCache}))
        << "in the finder's order";
    const QString scanned = h.run({u"scan"_s, u"Example"_s}).out;
    const qsizetype leftInPlace = scanned.indexOf(u"Left in place"_s);
    ASSERT_GE(leftInPlace, 0) << scanned.toStdString();
    // The first mention of the cache in the whole text has to be the first one after the heading,
    // so the path cannot also appear higher up among what would be removed.
    EXPECT_EQ(scanned.indexOf(h.exampleCache), scanned.indexOf(h.exampleCache, leftInPlace)) << scanned.toStdString();
    // The path is escaped because its dots would match any character, and " +" accepts whatever
    // padding the column has.
    EXPECT_TRUE(scanned.contains(QRegularExpression(
        QRegularExpression::escape(h.exampleCache) + u" +You chose never to be offered this item"_s)))
        << scanned.toStdString();

    const CliRun dryRun = h.run({u"remove"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err.toStdString();
    const QStringList planned = planPaths(dryRun.json());
    // Shows that the plan is not empty; without it the loop below could pass by checking nothing.
    EXPECT_TRUE(planned.contains(h.example)) << planned.join(u' ').toStdString();
    // A prefix test covers the excluded folders themselves and everything below them.
    for (const QString &path : planned)
        EXPECT_FALSE(path.startsWith(h.exampleCache) || path.startsWith(support)) << path.toStdString();

    const CliRun removed = h.run({u"remove"_s, u"--yes"_s, u"Example"_s});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    // The keys of the sandbox's record are the paths the items had before they were moved.
    EXPECT_TRUE(trash.trashed().contains(h.example));
    EXPECT_TRUE(QFileInfo(h.exampleCache).isDir());
    EXPECT_TRUE(QFileInfo(support).isDir());

    // Here support is given without the slash it was excluded with, and both entries must still be
    // found and dropped.
    const CliRun included = h.run({u"include"_s, h.exampleCache, support});
    ASSERT_EQ(included.exitCode, 0) << included.err.toStdString();
    EXPECT_TRUE(h.run({u"excluded"_s, u"--json"_s}).json()[u"excluded"_s].toArray().isEmpty());
}

TEST(CliExclusions, ResetNeverPlansAnExcludedItem)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const QString prefs = h.mac().userLibrary(u"Preferences/com.example.app.plist"_s);
    ASSERT_EQ(h.run({u"exclude"_s, h.exampleCache}).exitCode, 0);

    const CliRun dryRun = h.run({u"reset"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err.toStdString();
    // Equality, not containment: with the cache excluded, the preferences file is all that reset
    // may plan, so the app bundle must be absent too.
    EXPECT_EQ(planPaths(dryRun.json()), QStringList {prefs});
    const CliRun reset = h.run({u"reset"_s, u"--yes"_s, u"Example"_s});
    ASSERT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_EQ(trash.trashed().keys(), QStringList {prefs});
    EXPECT_TRUE(QFileInfo(h.exampleCache).isDir());
}

TEST(CliExclusions, OrphansRemoveLeavesAnExcludedItem)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // Two leftovers with no app behind them. The helper's preferences file belongs to the same
    // group as the cache, so one group holds an excluded item and a free one.
    const QString cache = h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 2);
    const QString preferences = h.mac().userFile(u"Preferences"_s, u"com.gone.editor.helper.plist"_s, 100);
    ASSERT_EQ(h.run({u"exclude"_s, cache}).exitCode, 0);

    QJsonObject listed;
    for (const QJsonValue &group : h.run({u"orphans"_s, u"--json"_s}).json()[u"orphans"_s].toArray()) {
        if (group[u"identifier"_s] == u"com.gone.editor"_s)
            listed = group.toObject();
    }
    // Listing and planning differ on purpose: the group still counts both items and names the
    // excluded one separately, while the plan further down holds one.
    EXPECT_EQ(listed[u"items"_s].toArray().size(), 2) << "the items stay as found";
    EXPECT_EQ(listed[u"excluded"_s].toVariant().toStringList(), QStringList {cache});
    EXPECT_TRUE(h.run({u"orphans"_s})
                    .out.contains(QRegularExpression(
                        QRegularExpression::escape(cache) + u" +You chose never to be offered this item"_s)));

    const CliRun removed = h.run({u"orphans"_s, u"--remove"_s, u"--yes"_s, u"--json"_s, u"com.gone.editor"_s});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.json()[u"plan"_s][u"pathCount"_s].toInt(), 1);
    EXPECT_EQ(planPaths(removed.json()), QStringList {preferences}) << "the plan lists only what it moves";
    // What stays is filed under the identifier given on the command line, each entry with its path
    // and reason.
    const QJsonArray left = removed.json()[u"report"_s][u"leftBehind"_s][u"com.gone.editor"_s].toArray();
    ASSERT_EQ(left.size(), 1) << QJsonDocument(removed.json()).toJson().toStdString();
    EXPECT_EQ(left[0][u"path"_s].toString(), cache);
    EXPECT_EQ(left[0][u"reason"_s].toString(), u"excluded"_s) << "told as excluded, not as unticked";
    EXPECT_EQ(trash.trashed().keys(), QStringList {preferences});
    EXPECT_TRUE(QFileInfo(cache).isDir());
}

TEST(CliExclusions, ADamagedListOfExclusionsStopsEveryRemovalAndIsNeverOverwritten)
{
    const CliHarness h;
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // Gives the orphans command below a real group to act on; an identifier that names no group is
    // refused with exit code 2, not the 1 expected here.
    h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 4096);
    const QString file = h.tempPath() + u"/config/Trellow Pluvo/excluded.json"_s;
    QDir().mkpath(QFileInfo(file).path());
    // Well-formed JSON whose only entry is a relative path, so the refusal has to come from
    // checking the content and not from a parse error.
    const QByteArray damaged = R"({"format": 1, "paths": ["relative/path"]})";
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(damaged);
    // Closing flushes the text to disk before pluvo-cli, a separate process, reads it.
    written.close();
    // Taken after the set-up, so any difference later comes from the commands.
    const auto before = TreeSnapshot::take(h.mac().root());

    for (const QStringList &command :
        {QStringList {u"remove"_s, u"--yes"_s, u"Example"_s}, QStringList {u"reset"_s, u"--yes"_s, u"Example"_s},
            QStringList {u"orphans"_s, u"--remove"_s, u"--yes"_s, u"com.gone.editor"_s}}) {
        const CliRun run = h.run(command);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // The message has to say that nothing was moved, which file is at fault and what is wrong
        // with it.
        EXPECT_TRUE(run.err.contains(u"nothing moved"_s) && run.err.contains(file) && run.err.contains(u"damaged"_s))
            << run.err.toStdString();
    }
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());
    // These two would rewrite the list, and doing so from a list they could not read would lose
    // the user's entries.
    for (const QString &change : {u"exclude"_s, u"include"_s}) {
        const CliRun refused = h.run({change, h.exampleCache});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(file)) << refused.err.toStdString();
    }
    EXPECT_EQ(h.run({u"excluded"_s}).exitCode, 1);
    // Compared byte for byte after every command has run, so a rewrite by any of them would show.
    EXPECT_EQ(contentsOf(file), damaged);
}
