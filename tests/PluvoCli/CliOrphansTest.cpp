/*
 * Checks which leftovers `pluvo-cli orphans` reports and how it groups them. The first test
 * follows one group from listing through a dry run and a removal to undo, comparing snapshots of
 * the whole tree along the way. The second runs the search over a prepared tree and compares the
 * group of each path with the expected one. Both read the JSON output through the two helpers
 * below.
 */
#include "CliHarness.h"
#include "RelatedTree.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty object when no group has the identifier; itemPaths turns that into an empty list,
// so a missing group shows up as a failed comparison and not as a crash.
QJsonObject groupOf(const QJsonObject &document, const QString &identifier)
{
    for (const QJsonValue &group : document[u"orphans"_s].toArray()) {
        if (group[u"identifier"_s].toString() == identifier)
            return group.toObject();
    }
    return {};
}

QStringList itemPaths(const QJsonObject &group)
{
    QStringList paths;
    for (const QJsonValue &item : group[u"items"_s].toArray())
        paths.append(item[u"path"_s].toString());
    return paths;
}

} // namespace

TEST(CliOrphans, ListsOnlyWhatNoAppClaimsAndARemovedGroupComesBackWhole)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // The identifiers differ, com.gone.editor and com.gone.editor.helper, but both items are
    // expected in the group of the shorter one.
    const QString cache = h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 8192, 2);
    const QString preferences = h.mac().userFile(u"Preferences"_s, u"com.gone.editor.helper.plist"_s, 100);
    // An app this program or a file manager moved into the home Trash still owns its items.
    SampleApp(trash.trashFolder() + u"/files/Tossed.app"_s).id(u"com.tossedco.app"_s).name(u"Tossed"_s).write();
    h.mac().userFolder(u"Caches"_s, u"com.tossedco.app"_s, 4096);

    const CliRun listed = h.run({u"orphans"_s, u"--sizes"_s, u"--json"_s});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const QJsonObject gone = groupOf(listed.json(), u"com.gone.editor"_s);
    EXPECT_EQ(itemPaths(gone), (QStringList {cache, preferences}));
    EXPECT_GT(gone[u"bytes"_s].toInteger(), 0);
    EXPECT_EQ(gone[u"items"_s][0][u"reason"_s][u"rule"_s].toString(), u"bundleIdentifier"_s);
    // Goes through every group, not just the expected one, as a wrongly listed item could sit
    // under any identifier.
    for (const QJsonValue &group : listed.json()[u"orphans"_s].toArray()) {
        for (const QString &path : itemPaths(group.toObject())) {
            for (const QString &owned :
                {u"com.example.app"_s, u"com.other.app"_s, u"com.example.runner"_s, u"com.tossedco.app"_s})
                EXPECT_FALSE(path.contains(owned)) << path.toStdString();
        }
    }
    EXPECT_TRUE(h.run({u"orphans"_s}).out.contains(u"com.gone.editor"_s));

    // Passes --yes, so only the refusal itself keeps the installed app's items in place; exit code
    // 2 tells it from a failed removal.
    const CliRun unknown = h.run({u"orphans"_s, u"--remove"_s, u"--yes"_s, u"com.example.app"_s});
    EXPECT_EQ(unknown.exitCode, 2) << "an installed app's identifier names no group";
    EXPECT_EQ(h.run({u"orphans"_s, u"com.gone.editor"_s}).exitCode, 2) << "identifiers go with --remove only";

    // Serves twice: the dry run must leave the tree equal to it, and so must the undo after the
    // real removal.
    const auto before = TreeSnapshot::take(h.mac().root());
    const CliRun dryRun = h.run({u"orphans"_s, u"--remove"_s, u"--dry-run"_s, u"com.gone.editor"_s});
    EXPECT_EQ(dryRun.exitCode, 0);
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);

    const CliRun removed = h.run({u"orphans"_s, u"--remove"_s, u"--yes"_s, u"--json"_s, u"com.gone.editor"_s});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.json()[u"plan"_s][u"pathCount"_s].toInt(), 2);
    // The Trash holds the two planned items and nothing else, at the paths they came from.
    EXPECT_EQ(trash.trashed().keys(), (QStringList {cache, preferences}));
    // Without arguments undo takes back the removal just made, so no other removal may come in
    // between.
    const CliRun undone = h.run({u"undo"_s});
    EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before) << "put back byte for byte";
}

// The related tree through the whole search: the apps in the home's ".Trash" own their items,
// items any installed app claims stay out, an extension or a team prefix is no label, and each
// removed app is one group whatever the letter case or form of its names.
TEST(CliOrphans, EachRemovedAppOfTheRelatedTreeIsOneGroupAndNothingClaimedIsListed)
{
    const CliHarness h;
    const RelatedTree tree = RelatedTree::write(h.mac());
    const CliRun listed = h.run({u"orphans"_s, u"--json"_s});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // Turns the listing around, from group with items to path with identifier, so each case is a
    // single lookup. Inside this test the map hides the helper function of the same name.
    QMap<QString, QString> groupOf;
    for (const QJsonValue &group : listed.json()[u"orphans"_s].toArray()) {
        for (const QString &path : itemPaths(group.toObject()))
            groupOf.insert(path, group[u"identifier"_s].toString());
    }
    for (const RelatedCase &expected : tree.cases) {
        SCOPED_TRACE(expected.what);
        // A path that was not listed gives an empty string, so a case with an empty `orphan`
        // passes when its path is in no group. Comparing identifiers exactly also catches an item
        // filed under a differently spelled name of the same app.
        EXPECT_EQ(groupOf.value(expected.path).toStdString(), expected.orphan.toStdString());
    }
}
