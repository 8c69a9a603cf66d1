/*
 * Checks what scan and remove do with an app bundle that already lies in the Trash: its leftovers
 * are found as if it were still installed, and they can be moved only with --keep-app, which
 * leaves the bundle where it is. The first test scans the installed app, moves the bundle by hand
 * and compares the two results, then removes the leftovers and reads the journal of that removal.
 * The second puts links in place of the bundle or its folder and expects each command to be
 * refused with the tree unchanged.
 */
#include "CliHarness.h"
#include "Platform/RemovalJournal.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the items of the first scan unchanged; nothing is stripped here, and the scans in this
// test are run without --sizes.
QJsonArray itemsWithoutSizes(const QJsonObject &scan)
{
    return scan[u"scans"_s][0][u"items"_s].toArray();
}

QStringList strings(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    return result;
}

} // namespace

TEST(CliTrashedApp, ABundleInTheTrashIsScannedAndOnlyItsLeftoversMove)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // This has to be recorded while the app is still installed. It must not be empty, or the later
    // comparison could succeed with nothing found either time.
    const QJsonArray expected = itemsWithoutSizes(h.run({u"scan"_s, u"--json"_s, u"Example"_s}).json());
    ASSERT_FALSE(expected.isEmpty());
    const QString files = trash.trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));
    const QString inTrash = files + u"/Example.app"_s;
    // A plain rename writes no info file beside the bundle, so recognising it as trashed cannot
    // depend on one.
    ASSERT_TRUE(QDir().rename(h.example, inTrash));

    const CliRun scan = h.run({u"scan"_s, u"--json"_s, inTrash});
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(scan.json()[u"scans"_s][0][u"app"_s][u"path"_s].toString(), inTrash);
    EXPECT_EQ(itemsWithoutSizes(scan.json()), expected) << "found as when it was installed";

    // Taken after the move by hand, so that only what the refused command does could make a
    // difference.
    const auto before = TreeSnapshot::take(h.mac().root());
    const CliRun refused = h.run({u"remove"_s, u"--yes"_s, inTrash});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(u"already in the Trash"_s) && refused.err.contains(u"--keep-app"_s))
        << refused.err.toStdString();
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);

    const CliRun removed = h.run({u"remove"_s, u"--yes"_s, u"--keep-app"_s, u"--json"_s, inTrash});
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    const QString library = h.mac().userLibrary();
    // Listed in the order of the report. The bundle is not among them, since --keep-app leaves it
    // alone.
    const QStringList moved {library + u"/Application Support/Example"_s, library + u"/Caches/com.example.app"_s,
        library + u"/Preferences/com.example.app.plist"_s};
    EXPECT_EQ(strings(removed.json()[u"report"_s][u"trashed"_s]), moved);
    EXPECT_TRUE(QFileInfo(inTrash).isDir()) << "the bundle stays where it is in the Trash";
    const QList<JournalSummary> journals = RemovalJournal::list(RemovalJournal::folderOf(h.mac().home())).removals;
    // Exactly one journal: the refused command before must not have written one.
    ASSERT_EQ(journals.size(), 1);
    const std::optional<JournaledRemoval> journal = RemovalJournal::read(journals.first().file).removal;
    ASSERT_TRUE(journal);
    QStringList journaled;
    for (const JournalEntry &entry : journal->items)
        journaled.append(entry.path);
    EXPECT_EQ(journaled, moved);
}

// A link in the Trash, or a Trash folder that is one, leads to the live app: named as lying in the
// Trash, it must stand neither for that app nor for the app's leftovers with the app taken as gone.
TEST(CliTrashedApp, ALinkInTheTrashToALiveAppIsRefusedAndNothingMoves)
{
    // Both layouts make files/Example.app lead to the installed bundle; they differ in which part
    // of the path is the link.
    const struct {
        const char *name;
        bool linkedFolder;
    } cases[] = {{"the bundle is a link", false}, {"the files folder is a link", true}};
    for (const auto &[name, linkedFolder] : cases) {
        SCOPED_TRACE(name);
        const CliHarness h;
        TrashSandbox trash(h.tempPath() + u"/trash"_s);
        const QString files = trash.trashFolder() + u"/files"_s;
        // Only the Trash folder itself is made here. The files folder is left to each case, since
        // a link cannot be created under a name that is already taken.
        ASSERT_TRUE(QDir().mkpath(trash.trashFolder()));
        if (linkedFolder) {
            // The link leads to the folder that holds Example.app, so the last part of the path is
            // a real bundle and only its parent gives the link away.
            ASSERT_TRUE(QFile::link(QFileInfo(h.example).path(), files));
        } else {
            ASSERT_TRUE(QDir().mkpath(files));
            ASSERT_TRUE(QFile::link(h.example, files + u"/Example.app"_s));
        }
        const QString inTrash = files + u"/Example.app"_s;
        const auto before = TreeSnapshot::take(h.mac().root());

        // The bundle's path is refused with and without --keep-app, and a scan that would move
        // nothing is refused in the same way.
        for (const QStringList &arguments : {QStringList {u"remove"_s, u"--yes"_s, u"--keep-app"_s, inTrash},
                 QStringList {u"remove"_s, u"--yes"_s, inTrash}, QStringList {u"scan"_s, u"--json"_s, inTrash}}) {
            SCOPED_TRACE(arguments.join(u' ').toStdString());
            const CliRun run = h.run(arguments);
            EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
            EXPECT_TRUE(run.err.contains(u"not an app bundle in the Trash"_s)) << run.err.toStdString();
        }
        EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
        EXPECT_TRUE(trash.trashed().isEmpty());
    }
}
