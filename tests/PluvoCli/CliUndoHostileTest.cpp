/*
 * Checks that undo, and the removals it relies on, move nothing but what was genuinely trashed,
 * whatever has been done to the journals, the Trash or the home folder in between. A Scene
 * provides a fresh sample tree, Trash and journal folder, and a table of cases changes each of
 * them in its own way before one command runs. The shared loop then compares listings from before
 * and after, allowing only the moves that the case expects. Two further tests need root, because
 * they hand the home or the Trash to another user.
 */
#include "CliHarness.h"
#include "SampleFiles.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// A small sample Mac (root and home), a sandboxed Trash and a folder outside all of them, in one
/// case folder; journals are planted where undo looks for them.
struct Scene {
    // The journal folder lies beside the Trash: cutting the 6 characters of "/Trash" off D/Trash
    // leaves D, which gives D/Trellow Pluvo/removals. It is made private with mode 0700, because a
    // folder that others may write to is refused for that reason alone, which would hide what a
    // case is really about.
    Scene()
        : trash(h.tempPath() + u"/trash"_s)
        , outside(h.tempPath() + u"/outside"_s)
        , journals(trash.trashFolder().chopped(u"/Trash"_s.size()) + u"/Trellow Pluvo/removals"_s)
    {
        // Every case answers within a few seconds or counts as hung.
        h.timeout = std::chrono::seconds(20);
        SampleFiles::writeFile(outside + u"/victim"_s, "a file that was never in the Trash");
        QDir().mkpath(journals);
        ::chmod(QFile::encodeName(journals).constData(), 0700);
    }

    // Closing the descriptor gives up the lock taken through it; -1 means that the case took none.
    ~Scene()
    {
        if (heldLock >= 0)
            ::close(heldLock);
    }
    // A copy would hold the same lock descriptor and close it a second time.
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    QString caseFolder() const { return h.tempPath(); }
    QString trashed(const QString &part) const { return trash.trashFolder() + u'/' + part; }

    /// Removes Example with everything found for it, as a user would.
    void removeExample() const
    {
        const CliRun removed = h.run({u"remove"_s, u"--yes"_s, u"Example"_s});
        // A fatal assertion leaves only this function, not the test that called it. The case loop
        // therefore asks for fatal failures once a case is prepared.
        ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    }

    /// An item in the sandboxed Trash whose info file names `original`, as another program could leave it.
    QJsonObject fakeTrashed(const QString &name, const QString &original) const
    {
        SampleFiles::writeFile(trashed(u"files/"_s + name), "planted in the Trash");
        // The path is percent-encoded with its slashes left as they are, the form that a Trash
        // info file uses.
        SampleFiles::writeFile(trashed(u"info/"_s + name + u".trashinfo"_s),
            "[Trash Info]\nPath=" + QFile::encodeName(original).toPercentEncoding("/")
                + "\nDeletionDate=2026-01-01T00:00:00\n");
        // The entry has paths only, with no record of the identity of the item or of its info
        // file.
        return {{u"path"_s, original}, {u"trashPath"_s, trashed(u"files/"_s + name)},
            {u"infoPath"_s, trashed(u"info/"_s + name + u".trashinfo"_s)}};
    }

    /// A journal written by hand, newer than any real one, private like ours.
    void plant(const QJsonArray &items, int format = 1) const
    {
        // The items are written exactly as given, so a case can pass entries that a real removal
        // would not produce.
        const QJsonObject journal {{u"format"_s, format}, {u"removedAt"_s, u"2099-01-01T00:00:00.000Z"_s},
            {u"undoneAt"_s, QJsonValue::Null}, {u"items"_s, items}};
        // The file name carries the same moment as removedAt, so both say that this journal is the
        // newest.
        const QString file = journals + u"/20990101-000000-000-0badf00d.json"_s;
        SampleFiles::writeFile(file, QJsonDocument(journal).toJson(QJsonDocument::Compact));
        ::chmod(QFile::encodeName(file).constData(), 0600);
    }

    // Members are initialised in the order declared here, and each path is built from a member
    // above it: the Trash from the harness, the journals from the Trash. Moving one up would use a
    // member that does not exist yet.
    CliHarness h;
    TrashSandbox trash;
    QString outside;
    QString journals;
    int heldLock = -1; ///< a lock held as another put back would
};

/// The whole case folder but the journals, which undo rewrites.
QMap<QString, QByteArray> listing(const Scene &scene)
{
    QMap<QString, QByteArray> entries = TreeSnapshot::take(scene.caseFolder());
    // The prefix test drops the journal folder itself along with its contents, the lock file
    // included.
    entries.removeIf([&scene](const auto &entry) { return entry.key().startsWith(scene.journals); });
    return entries;
}

// Sorts the result, because the order in which items go back does not matter. An expected list has
// to be sorted as well; the keys of a QMap already are.
QStringList strings(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    result.sort();
    return result;
}

// Builds a journal entry from three paths without creating any file, unlike fakeTrashed().
QJsonObject item(const QString &path, const QString &trashPath, const QString &infoPath)
{
    return {{u"path"_s, path}, {u"trashPath"_s, trashPath}, {u"infoPath"_s, infoPath}};
}

// One row of the table. `prepare` changes a fresh Scene, and `putBack` is asked after that but
// before the command runs, while the Trash still shows what was removed. Unless a case says
// otherwise, nothing is expected to go back.
struct Case {
    const char *name;
    std::function<void(Scene &)> prepare;
    QStringList arguments;
    int exitCode;
    QString says; ///< found in what undo printed, either stream
    std::function<QStringList(const Scene &)> putBack = [](const Scene &) { return QStringList(); };
    bool restoresTree = false; ///< the sample Mac ends byte for byte as it was before the case
};

TEST(CliUndoHostile, JournalsAndSwappedFoldersMoveNothingButWhatWasGenuinelyTrashed)
{
    const QStringList undo {u"undo"_s, u"--json"_s};
    // Each case gets its own Scene, so the rows do not depend on their order. The last row is the
    // counterpart to the rest: an untouched removal that has to go back completely.
    const QList<Case> cases {
        {"a journal moves a file never in the Trash to a new folder outside",
            [](Scene &s) {
                // The same plain file is named both as the trashed item and as its info file, and
                // neither path lies in a Trash.
                s.plant(
                    {item(s.outside + u"/made/by/undo/victim"_s, s.outside + u"/victim"_s, s.outside + u"/victim"_s)});
            },
            undo, 1, u"not one removal takes items from"_s},
        {"a journal climbs with .. into the system Library, or names it outright",
            [](Scene &s) {
                const QString daemons = s.h.mac().systemLibrary(u"LaunchDaemons"_s);
                // From Library/Caches the four steps up lead to Library, the home, its parent and
                // the folder above that. There mid() adds the LaunchDaemons path without the
                // root's prefix, so the whole is meant to resolve to a folder of the sample
                // system.
                const QString climbing = s.h.mac().home() + u"/Library/Caches/../../../.."_s
                    + daemons.mid(s.h.mac().root().size()) + u"/evil.plist"_s;
                // The second entry names the system folder without any climbing, so a check for
                // ".." alone would not cover both. Neither may be put back.
                s.plant({s.fakeTrashed(u"evil.plist"_s, climbing),
                    s.fakeTrashed(u"evil2.plist"_s, daemons + u"/evil2.plist"_s)});
            },
            undo, 1, u"not a clean absolute path"_s},
        {"a journal names an info file outside any Trash",
            [](Scene &s) {
                const QString place = s.h.mac().userLibrary(u"Caches/victim"_s);
                // The Path line agrees with the journal entry, so the contents of this file give
                // no ground to refuse it; its place outside a Trash does.
                SampleFiles::writeFile(
                    s.outside + u"/app.desktop"_s, "[Desktop Entry]\nPath=" + QFile::encodeName(place) + '\n');
                s.plant({item(place, s.outside + u"/victim"_s, s.outside + u"/app.desktop"_s)});
            },
            undo, 1, u"not in a Trash this program writes"_s},
        {"~/Library was replaced by a link to a folder elsewhere",
            [](Scene &s) {
                // A real removal comes first, so the journal and the trashed items are genuine and
                // only the folder they came from has changed.
                s.removeExample();
                const QString library = s.h.mac().userLibrary();
                // The folder is renamed and then linked to, so the old path still leads to the
                // same contents. Only the app goes back, because its place is not under Library.
                ASSERT_TRUE(QDir().rename(library, s.outside + u"/Library"_s));
                ASSERT_TRUE(SampleFiles::makeSymlink(library, s.outside + u"/Library"_s));
            },
            undo, 1, u"a link is in place of its folder"_s, [](const Scene &s) { return QStringList {s.h.example}; }},
        {"the Trash's files folder was replaced by a link to look-alikes",
            [](Scene &s) {
                s.removeExample();
                const QString files = s.trashed(u"files"_s);
                ASSERT_TRUE(QDir().rename(files, s.outside + u"/real-files"_s));
                // The look-alikes take the names of the real items, so finding something by name
                // in the files folder proves nothing about what was trashed.
                for (const QString &name :
                    QDir(s.outside + u"/real-files"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    SampleFiles::writeFile(s.outside + u"/look-alikes/"_s + name, "never trashed");
                ASSERT_TRUE(SampleFiles::makeSymlink(files, s.outside + u"/look-alikes"_s));
            },
            undo, 1, u"the Trash folder is a link"_s},
        {"an item in the Trash was swapped for a copy of the same kind, size and time, its info file left",
            [](Scene &s) {
                s.removeExample();
                const QString inTrash = s.trash.trashed().value(s.h.exampleCache);
                const QString takenOut = s.outside + u"/taken-out"_s;
                // The original is moved away and not deleted: as long as it exists, the new folder
                // cannot be given the same inode number, so the two can still be told apart.
                ASSERT_TRUE(QDir().rename(inTrash, takenOut));
                QDir().mkdir(inTrash);
                for (const QString &name : QDir(takenOut).entryList(QDir::Files | QDir::Hidden))
                    ASSERT_TRUE(QFile::copy(takenOut + u'/' + name, inTrash + u'/' + name));
                struct stat taken {
                };
                ASSERT_EQ(::stat(QFile::encodeName(takenOut).constData(), &taken), 0);
                // The times are copied last, because creating files inside the new folder changes
                // its modification time.
                const struct timespec times[] = {taken.st_atim, taken.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(inTrash).constData(), times, 0), 0);
            },
            undo, 1, u"notInTrash"_s,
            [](const Scene &s) {
                // One swapped item does not hold the others back: everything else in the Trash is
                // still expected to return, and exit code 1 reports the one that stayed.
                QStringList rest = s.trash.trashed().keys();
                rest.removeOne(s.h.exampleCache);
                return rest;
            }},
        {"a journal of today's format with the identities taken out",
            [](Scene &s) {
                s.removeExample();
                // The removal just made wrote the only journal in this Scene, so the first match
                // is the right one.
                const QString file = s.journals + u'/' + QDir(s.journals).entryList({u"*.json"_s}).first();
                QFile journal(file);
                ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
                QJsonObject object = QJsonDocument::fromJson(journal.readAll()).object();
                journal.close();
                QJsonArray items;
                for (const QJsonValue &value : object[u"items"_s].toArray()) {
                    QJsonObject entry = value.toObject();
                    // Only these two records are taken out. The paths and the format number stay
                    // valid, so the missing identities are the one reason left to refuse the
                    // journal.
                    entry.remove(u"item"_s);
                    entry.remove(u"info"_s);
                    items.append(entry);
                }
                object[u"items"_s] = items;
                ASSERT_TRUE(SampleFiles::writeFile(file, QJsonDocument(object).toJson()));
            },
            undo, 1, u"does not record which item was moved"_s},
        // Ours, and refused for the write bits alone: those of all users, or of the group only.
        {"the journal folder is ours but writable by all users",
            [](Scene &s) {
                // The mode is changed after the removal, which needs an acceptable folder to write
                // its journal. 0757 lets other users write but not the group.
                s.removeExample();
                ::chmod(QFile::encodeName(s.journals).constData(), 0757);
            },
            undo, 2, u"is writable by other users"_s},
        {"the journal folder is ours but writable by its group, listed",
            [](Scene &s) {
                // 0770 is the reverse of the case above: the group may write and other users have
                // no access. Listing is refused with 2 just as undo is, since the whole folder is
                // in doubt.
                s.removeExample();
                ::chmod(QFile::encodeName(s.journals).constData(), 0770);
            },
            {u"undo"_s, u"--list"_s}, 2, u"is writable by other users"_s},
        {"a journal that is ours but writable by all users",
            [](Scene &s) {
                // Here the folder is in order and only the journal file is not, so undo ends with
                // 1 and not with the 2 of a refused folder.
                s.removeExample();
                for (const QString &name : QDir(s.journals).entryList({u"*.json"_s}))
                    ::chmod(QFile::encodeName(s.journals + u'/' + name).constData(), 0646);
            },
            undo, 1, u"is writable by other users"_s},
        {"a journal that is ours but writable by its group, listed",
            [](Scene &s) {
                // Listing only has to mention a journal it passes over, so it still succeeds with
                // 0.
                s.removeExample();
                for (const QString &name : QDir(s.journals).entryList({u"*.json"_s}))
                    ::chmod(QFile::encodeName(s.journals + u'/' + name).constData(), 0660);
            },
            {u"undo"_s, u"--list"_s}, 0, u"is writable by other users"_s},
        {"the home Trash is writable by other users when a removal is put back",
            [](Scene &s) {
                s.removeExample();
                ::chmod(QFile::encodeName(s.trash.trashFolder()).constData(), 0777);
            },
            undo, 1, u"is writable by other users"_s},
        {"the home Trash's files folder is writable by other users when something is removed",
            [](Scene &s) {
                // The folder is made in advance because nothing has been removed yet; the command
                // under test is the removal itself.
                QDir().mkpath(s.trashed(u"files"_s));
                ::chmod(QFile::encodeName(s.trashed(u"files"_s)).constData(), 0777);
            },
            {u"remove"_s, u"--yes"_s, u"Example"_s}, 1, u"is writable by other users"_s},
        {"a journal that is a link to /dev/zero, beside a FIFO",
            [](Scene &s) {
                // Reading /dev/zero never reaches an end, and opening a FIFO for reading normally
                // blocks until somebody writes to it. A program that tried either would run into
                // the time limit set in Scene.
                ASSERT_TRUE(
                    SampleFiles::makeSymlink(s.journals + u"/20990101-000000-000-00000000.json"_s, u"/dev/zero"_s));
                ASSERT_EQ(
                    ::mkfifo(QFile::encodeName(s.journals + u"/20990102-000000-000-00000000.json"_s).constData(), 0600),
                    0);
            },
            undo, 1, u"skipped removal journal"_s},
        {"the same journals listed",
            [](Scene &s) {
                ASSERT_TRUE(
                    SampleFiles::makeSymlink(s.journals + u"/20990101-000000-000-00000000.json"_s, u"/dev/zero"_s));
                ASSERT_EQ(
                    ::mkfifo(QFile::encodeName(s.journals + u"/20990102-000000-000-00000000.json"_s).constData(), 0600),
                    0);
            },
            {u"undo"_s, u"--list"_s}, 0, u"it is a link"_s},
        {"another process holds the lock",
            [](Scene &s) {
                s.removeExample();
                // The lock belongs to this open file, so the program cannot take it through its
                // own. O_CLOEXEC keeps the descriptor from being passed on to a program started
                // from here. The Scene closes it at the end.
                s.heldLock = ::open(
                    QFile::encodeName(s.journals + u"/.lock"_s).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                ASSERT_EQ(::flock(s.heldLock, LOCK_EX), 0);
            },
            {u"undo"_s}, 2, u"Another put back of the same removal is running"_s},
        {"the lock is a folder",
            [](Scene &s) {
                s.removeExample();
                // A folder cannot be opened for writing, so no lock can be taken under this name,
                // and undo must stop instead of going on without one.
                QDir().mkdir(s.journals + u"/.lock"_s);
            },
            {u"undo"_s}, 2, u"cannot serve as the lock"_s},
        {"a journal of more than 100,000 items",
            [](Scene &s) {
                QJsonArray items;
                // Short, so that the journal stays within the size limit and its count is what
                // turns it away.
                const QJsonObject item {
                    {u"path"_s, u"/a"_s}, {u"trashPath"_s, QJsonValue::Null}, {u"infoPath"_s, QJsonValue::Null}};
                // One more than 100,000. Written compactly an entry takes about 47 bytes, so the
                // whole journal comes to about 4.7 million bytes.
                for (int i = 0; i < 100'001; ++i)
                    items.append(item);
                s.plant(items);
            },
            undo, 1, u"too many items"_s},
        {"a journal over the size limit",
            [](Scene &s) {
                QJsonArray items;
                // The opposite of the case above: 2,500 entries are far below the limit on their
                // number, but with 4,000 characters of padding in each path they exceed 10 million
                // bytes.
                const QJsonObject item {{u"path"_s, QString(s.h.exampleCache + u'/' + QString(4000, u'x'))},
                    {u"trashPath"_s, QJsonValue::Null}, {u"infoPath"_s, QJsonValue::Null}};
                for (int i = 0; i < 2'500; ++i)
                    items.append(item);
                s.plant(items);
            },
            undo, 1, u"too large"_s},
        {"the home Trash is a link into the system",
            [](Scene &s) {
                const QString system = s.h.mac().path(u"/System/Library"_s);
                QDir().mkpath(system);
                // The link can be made because nothing has been trashed yet and the name is still
                // free; the folder around it exists since Scene created the journals there.
                ASSERT_TRUE(SampleFiles::makeSymlink(s.trash.trashFolder(), system));
            },
            {u"remove"_s, u"--yes"_s, u"Example"_s}, 1, u"is a link"_s},
        {"a genuine removal", [](Scene &s) { s.removeExample(); }, undo, 0, u"\"status\":\"done\""_s,
            [](const Scene &s) { return s.trash.trashed().keys(); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // Taken before `prepare`, which may already remove the app: a case that restores the tree
        // has to get back to this state and not to the one after the removal.
        const auto untouched = TreeSnapshot::take(scene.h.mac().root());
        c.prepare(scene);
        // A fatal assertion inside `prepare` only returns from the lambda. Without this check the
        // command would run on a half-prepared Scene.
        if (testing::Test::HasFatalFailure())
            return;
        // These three are recorded between preparation and command. Afterwards the items put back
        // are no longer in the Trash, and their places there could not be looked up.
        const QMap<QString, QString> inTrash = scene.trash.trashed();
        const QStringList expected = c.putBack(scene);
        const auto before = listing(scene);

        const CliRun run = scene.h.run(c.arguments);

        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(QString(run.out + run.err).contains(c.says)) << run.out.toStdString() << run.err.toStdString();
        // Only `undo --json` prints the list of what was put back; for the other commands the
        // comparison of listings below has to be enough.
        if (c.arguments == undo) {
            EXPECT_EQ(strings(run.json()[u"putBack"_s]).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        }
        // Only items genuinely in the Trash went back, each to where it was taken from, their info
        // files with them; nothing else appeared, changed or vanished.
        QMap<QString, QString> moved;
        auto after = listing(scene);
        for (const QString &original : expected) {
            // trashed() leads from the original place to the place in the Trash. A move back goes
            // the other way, so the pair is turned round.
            moved.insert(inTrash.value(original), original);
            // An item at files/Example.app has its info file at info/Example.app.trashinfo. That
            // file is expected to disappear with the item, so its old entry is put back into the
            // listing and does not count as a loss.
            const QString name = inTrash.value(original).section(u'/', -1);
            after.insert(scene.trashed(u"info/"_s + name + u".trashinfo"_s),
                before.value(scene.trashed(u"info/"_s + name + u".trashinfo"_s)));
        }
        // What arrived at the original places is checked against what left the Trash.
        after.removeIf([&expected](const auto &entry) {
            return std::any_of(expected.cbegin(), expected.cend(), [&entry](const QString &original) {
                // The added slash limits the match to what lies inside the item: for /a/b it takes
                // /a/b/c but not /a/bc.
                return entry.key() == original || entry.key().startsWith(original + u'/');
            });
        });
        // An empty result means that the expected moves account for the whole difference.
        // Comparing it as text makes a failure show the paths, one on each line.
        EXPECT_EQ(TreeSnapshot::unexplained(before, after, moved).join(u'\n').toStdString(), "");
        if (c.restoresTree) {
            EXPECT_EQ(TreeSnapshot::take(scene.h.mac().root()), untouched);
        }
    }
}

TEST(CliUndoHostile, RootRefusesTheRemovalsOfAnotherUsersHome)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act on another user's home";
    Scene s;
    s.removeExample();
    // The home and its journals belong to another user, who also planted a journal that would move
    // one of their files into the system's LaunchDaemons.
    const QString daemon = s.h.mac().systemLibrary(u"LaunchDaemons/evil.plist"_s);
    // The planted journal lies beside the genuine one and is dated later, so undo has both a real
    // removal and a forged one within reach.
    s.plant({s.fakeTrashed(u"evil.plist"_s, daemon)}, 1);
    constexpr uid_t otherUser = 65534;
    // The list mixes two full paths with bare file names from entryList(), which get the journal
    // folder put in front. Of the home only the folder itself changes its owner, not what is
    // inside.
    for (const QString &path : QStringList {s.h.mac().home(), s.journals} + QDir(s.journals).entryList(QDir::Files))
        ::lchown(QFile::encodeName(path.startsWith(u'/') ? path : s.journals + u'/' + path).constData(), otherUser,
            otherUser);
    // Taken after the planting and the change of owner, so that it shows only what the two
    // commands do.
    const auto before = listing(s);

    // Even listing is refused, so root is not shown removals from a home that is not its own.
    for (const QStringList &arguments : {QStringList {u"undo"_s}, QStringList {u"undo"_s, u"--list"_s}}) {
        const CliRun run = s.h.run(arguments);
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"belong to another user"_s)) << run.err.toStdString();
    }
    EXPECT_EQ(listing(s), before);
    EXPECT_FALSE(QFileInfo::exists(daemon));
}

TEST(CliUndoHostile, AHomeTrashOfAnotherUserIsNeitherFilledNorEmptied)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the Trash to another user";
    Scene s;
    s.removeExample();
    constexpr uid_t otherUser = 65534;
    // The owner changes only after a real removal, so the Trash holds something that undo would
    // otherwise put back.
    ASSERT_EQ(::lchown(QFile::encodeName(s.trash.trashFolder()).constData(), otherUser, otherUser), 0);
    const QMap<QString, QString> inTrash = s.trash.trashed();
    const auto before = listing(s);

    // The first command would take items out of the Trash and the second would add some; both must
    // leave it as it is. They end with 1, unlike the 2 for a home that belongs to another user.
    for (const QStringList &arguments : {QStringList {u"undo"_s}, QStringList {u"remove"_s, u"--yes"_s, u"Other"_s}}) {
        const CliRun run = s.h.run(arguments);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(QString(run.out + run.err).contains(u"belongs to another user"_s))
            << run.out.toStdString() << run.err.toStdString();
    }
    EXPECT_EQ(listing(s), before);
    // The link between each original place and its item in the Trash must be unchanged too, not
    // just the files.
    EXPECT_EQ(s.trash.trashed(), inTrash);
}

} // namespace
