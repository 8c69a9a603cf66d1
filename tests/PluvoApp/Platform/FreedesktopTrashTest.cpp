/*
 * Moves real files with DirectTrasher inside a temporary folder and checks the outcome it reports
 * against what is then on disk. Items are pinned first, handed over as one batch, and looked up
 * afterwards by their original path. The info files are parsed by a small reader of the test's
 * own, so a mistake in the writer cannot hide behind the same mistake in the reader. The cases
 * cover awkward and colliding names, an unusable info folder, a full disk, and items on another
 * file system. Those that need a mount of their own skip when SmallDisk cannot provide one.
 */
#include "CoroTest.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "SampleFiles.h"
#include "SmallDisk.h"
#include "System/NoFollowPath.h"
#include "TrashSandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

/// One .trashinfo file as a reader that follows the freedesktop.org Trash format sees it.
struct TrashInfo {
    // True only when a Path line was read and the date parsed. A file rejected midway comes back
    // as a fresh value, so its path is empty as well.
    bool valid = false;
    QByteArray path; ///< the original path, percent-decoded, as bytes
    QDateTime deletionDate;
};

// Hands the path back so that a file can be created and named in one expression. A failed write is
// recorded against the test but does not stop it.
QString put(const QString &path, const QByteArray &contents)
{
    EXPECT_TRUE(SampleFiles::writeFile(path, contents)) << path.toStdString();
    return path;
}

// Gives -1 for anything that is not a hex digit, which the caller takes as a broken escape. Both
// letter cases count: 'e' and 'E' are 14.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Written from the published format, not from our writer: the first line is the group header, keys
/// are "Key=Value" lines, Path= is URL-escaped ("%" and two hex digits per byte), DeletionDate= is
/// YYYY-MM-DDThh:mm:ss in local time. A raw line break or "%" that is not an escape is invalid.
TrashInfo readTrashInfo(const QString &file)
{
    QFile info(file);
    if (!info.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = info.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != "[Trash Info]")
        return {};
    TrashInfo result;
    bool hasPath = false;
    for (const QByteArray &line : lines.mid(1)) {
        if (line.startsWith("Path=")) {
            const QByteArray escaped = line.mid(5);
            for (qsizetype i = 0; i < escaped.size(); ++i) {
                if (escaped[i] != '%') {
                    result.path += escaped[i];
                    continue;
                }
                // Two characters must follow the percent sign: "%4" has size 2, and 0 + 2 >= 2
                // rejects it, while "%41" passes with size 3.
                if (i + 2 >= escaped.size())
                    return {};
                const int high = hexValue(escaped.at(i + 1));
                const int low = hexValue(escaped.at(i + 2));
                if (high < 0 || low < 0)
                    return {};
                // For "%41" this is 4 * 16 + 1 = 65, the letter A. Values above 127 stay single
                // raw bytes, which is why the path is a QByteArray and not a QString. The loop's
                // own step then passes the percent sign and the line below passes the two digits.
                result.path += char(high * 16 + low);
                i += 2;
            }
            hasPath = true;
        } else if (line.startsWith("DeletionDate=")) {
            // Text that does not match the pattern gives an invalid date, which the final check
            // turns into an invalid file.
            result.deletionDate = QDateTime::fromString(QString::fromLatin1(line.mid(13)), u"yyyy-MM-dd'T'HH:mm:ss"_s);
        } else if (!line.isEmpty()) {
            // This is where an unescaped line break in a name shows up: the rest of the name
            // becomes a line without a known key. Empty lines are let through because a closing
            // newline leaves one after the split.
            return {};
        }
    }
    result.valid = hasPath && result.deletionDate.isValid();
    return result;
}

/// A small tmpfs of the test's own, or a reason why the machine does not allow one.
class FreedesktopTrashTest : public ::testing::Test
{
protected:
    // The members initialise in this order and each builds on the ones above, so they cannot be
    // rearranged freely.
    QTemporaryDir dir;
    QString base = QDir(dir.path()).canonicalPath();
    TrashSandbox sandbox {base + u"/sandbox"_s};
    QString items = base + u"/items"_s;

    void SetUp() override
    {
        QDir().mkpath(items);
        // The expected reasons below are English text, so the language has to be set before
        // anything is trashed.
        Lang::setCurrent(Lang::en);
    }
    void TearDown() override { Lang::setCurrent(Lang::ko); }

    static QMap<QString, TrashOutcome> trashAll(const QString &homeTrash, const QStringList &paths)
    {
        QList<TrashItem> pinned;
        // Only the parent folder is resolved to its canonical form. The item's own name is left
        // alone, so an item that is a link would not be swapped for its target.
        for (const QString &path : paths)
            pinned.append(*NoFollowPath::pin(path, QFileInfo(QFileInfo(path).path()).canonicalFilePath()));
        return await(DirectTrasher(homeTrash).trash(pinned));
    }

    static QStringList entries(const QString &folder)
    {
        // Hidden and System make dot files, dangling links and special files count too, so an
        // empty result means nothing was left. A folder that does not exist also gives an empty
        // list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

} // namespace

TEST_F(FreedesktopTrashTest, EveryNameComesBackExactlyThroughASpecificationReader)
{
    // Each name breaks a different shortcut: "%41 is not A" decodes wrongly if the percent sign is
    // not itself escaped, and the 250 letters fit a 255-byte name only until ".trashinfo" is
    // added.
    const QStringList names {u"name with spaces"_s, u"%41 is not A"_s, u"line\nbreak"_s, u"한글 café"_s,
        QString(250, u'x'), u"50% off #1?&=+;"_s};
    QStringList paths;
    for (const QString &name : names)
        paths.append(put(items + u'/' + name, name.toUtf8()));
    // The info file keeps whole seconds, so a deletion at 05.7 reads back as 05.0 and would seem
    // older than a start at 05.6. The two seconds absorb that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);

    const QMap<QString, TrashOutcome> outcomes = trashAll(sandbox.trashFolder(), paths);

    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        const TrashOutcome outcome = outcomes.value(path);
        ASSERT_EQ(outcome.kind, TrashOutcome::Case::trashed) << outcome.reason.toStdString();
        ASSERT_TRUE(outcome.placement);
        EXPECT_FALSE(QFileInfo::exists(path));
        const TrashInfo info = readTrashInfo(outcome.placement->infoPath);
        ASSERT_TRUE(info.valid);
        EXPECT_EQ(info.path, QFile::encodeName(path));
        EXPECT_GE(info.deletionDate, before);
        EXPECT_EQ(QFileInfo(outcome.placement->infoPath).path(), sandbox.trashFolder() + u"/info"_s);
        EXPECT_EQ(QFileInfo(outcome.placement->path).path(), sandbox.trashFolder() + u"/files"_s);
        EXPECT_EQ(QFileInfo(outcome.placement->infoPath).fileName(),
            QFileInfo(outcome.placement->path).fileName() + u".trashinfo"_s);
        QFile moved(outcome.placement->path);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        // Each file was filled with its own name, so this shows that the entry holds the right
        // item and not another of the batch.
        EXPECT_EQ(moved.readAll(), QFileInfo(path).fileName().toUtf8());
    }
    const QString longName = items + u'/' + QString(250, u'x');
    // The suffix takes 10 bytes, so 250 letters would need 260. The entry's name has to shrink to
    // 245 bytes or fewer, and the check above requires both names to shrink together.
    EXPECT_LE(QFileInfo(outcomes.value(longName).placement->infoPath).fileName().toUtf8().size(), 255)
        << "a name too long for its info file is shortened in the Trash";

    struct stat trashInfo {
    };
    ASSERT_EQ(::stat(QFile::encodeName(sandbox.trashFolder()).constData(), &trashInfo), 0);
    EXPECT_EQ(trashInfo.st_mode & 0777, 0700u);

    // Names that are not UTF-8 cannot be spelled in a QString; their bytes still round-trip.
    const QByteArray raw("/tmp/caf\xe9 \xff\xfe%41\n/x");
    const QByteArray line
        = "[Trash Info]\nPath=" + FreedesktopTrash::encodedPath(raw) + "\nDeletionDate=2026-01-02T03:04:05\n";
    const QString written = put(base + u"/raw.trashinfo"_s, line);
    EXPECT_EQ(readTrashInfo(written).path, raw);
}

TEST_F(FreedesktopTrashTest, SameNamesFromTwoFoldersGetTwoEntries)
{
    const QString first = put(items + u"/one/prefs.plist"_s, "one");
    const QString second = put(items + u"/two/prefs.plist"_s, "two");
    // Occupies a name in files with no info beside it, so a search for a free name that looked
    // only at info would take it for unused.
    const QString leftBehind = put(sandbox.trashFolder() + u"/files/prefs.plist 2"_s, "orphan");

    const QMap<QString, TrashOutcome> outcomes = trashAll(sandbox.trashFolder(), {first, second});

    ASSERT_TRUE(outcomes.value(first).placement && outcomes.value(second).placement);
    EXPECT_NE(outcomes.value(first).placement->path, outcomes.value(second).placement->path);
    EXPECT_NE(outcomes.value(second).placement->path, leftBehind) << "an entry without info is not replaced";
    // The orphan must not be listed, since no info file says where it came from.
    EXPECT_EQ(sandbox.trashed(),
        (QMap<QString, QString> {
            {first, outcomes.value(first).placement->path}, {second, outcomes.value(second).placement->path}}));
    QFile orphan(leftBehind);
    ASSERT_TRUE(orphan.open(QIODevice::ReadOnly));
    // A plain rename silently replaces an existing file, so the contents are checked and not just
    // the presence.
    EXPECT_EQ(orphan.readAll(), "orphan");
}

TEST_F(FreedesktopTrashTest, AnUnusableInfoFolderFailsCleanlyWithNothingMoved)
{
    struct Case {
        const char *name;
        std::function<void(const QString &info)> spoil;
        QString inReason;
    };
    // Filled by a case's lambda through a reference and read after the loop, so it has to be
    // declared before the cases.
    QStringList readOnlyBinds;
    const Case cases[] = {
        {"info is a file", [](const QString &info) { put(info, "not a folder"); },
            u"cannot be used: it is not a folder"_s},
        {"info is a link", [this](const QString &info) { SampleFiles::makeSymlink(info, base + u"/elsewhere"_s); },
            u"is a link; nothing is moved into it"_s},
        {"info is not writable",
            [&readOnlyBinds](const QString &info) {
                QDir().mkpath(info);
                // Permission bits do not stop root; a read-only bind of the folder does.
                if (::geteuid() != 0) {
                    QFile::setPermissions(info, QFile::ReadOwner | QFile::ExeOwner);
                    return;
                }
                const QByteArray at = QFile::encodeName(info);
                // Two calls are needed because Linux ignores the read-only flag while making a
                // bind mount; only the remount applies it.
                if (::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) == 0) {
                    readOnlyBinds.append(info);
                    ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
                }
            },
            u"is not writable"_s},
        {"info is writable by other users",
            [](const QString &info) {
                QDir().mkpath(info);
                ::chmod(QFile::encodeName(info).constData(), 0777);
            },
            u"is writable by other users; it is not used"_s},
    };
    QDir().mkpath(base + u"/elsewhere"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The index comes from the address of the element, giving trash-0, trash-1 and so on. The
        // loop must therefore keep iterating by reference.
        const QString trash = base + u"/trash-"_s + QString::number(&c - cases);
        QDir().mkpath(trash + u"/files"_s);
        c.spoil(trash + u"/info"_s);
        const QString item = put(items + u"/keep-"_s + QString::number(&c - cases), "kept");

        const TrashOutcome outcome = trashAll(trash, {item}).value(item);

        // These checks are EXPECT and not ASSERT so that a failing case still reaches the
        // unmounting after the loop.
        EXPECT_EQ(outcome.kind, TrashOutcome::Case::failed);
        EXPECT_TRUE(outcome.reason.contains(u"The Trash folder "_s + trash + u"/info"_s))
            << outcome.reason.toStdString();
        EXPECT_TRUE(outcome.reason.contains(c.inReason)) << outcome.reason.toStdString();
        EXPECT_TRUE(QFileInfo::exists(item));
        EXPECT_TRUE(entries(trash + u"/files"_s).isEmpty());
        EXPECT_TRUE(entries(base + u"/elsewhere"_s).isEmpty());
    }
    // Only root takes the mount path, so for other users an empty list is normal.
    if (::geteuid() == 0 && readOnlyBinds.isEmpty())
        ADD_FAILURE() << "the read-only bind could not be made, so the unwritable case proved nothing";
    // A folder that is still a mount point cannot be removed, which would keep the temporary
    // folder from being cleaned up.
    for (const QString &bind : readOnlyBinds)
        ::umount2(QFile::encodeName(bind).constData(), MNT_DETACH);
}

TEST_F(FreedesktopTrashTest, AFullDiskFailsCleanlyWithNothingMoved)
{
    const QString disk = base + u"/disk"_s;
    const SmallDisk small(disk, "256k");
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason();
    const QString trash = disk + u"/Trash"_s;
    // The folders and the item are made before the disk is filled, as there is no room for them
    // afterwards. With item and Trash on one file system a move is just a rename, so the info file
    // is what needs space.
    QDir().mkpath(trash + u"/files"_s);
    QDir().mkpath(trash + u"/info"_s);
    const QString item = put(disk + u"/items/prefs.plist"_s, "kept");
    small.fill();

    const TrashOutcome outcome = trashAll(trash, {item}).value(item);

    EXPECT_EQ(outcome.kind, TrashOutcome::Case::failed);
    EXPECT_FALSE(outcome.reason.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(item));
    EXPECT_TRUE(entries(trash + u"/files"_s).isEmpty());
    EXPECT_TRUE(entries(trash + u"/info"_s).isEmpty()) << "no info file is left behind";
}

TEST_F(FreedesktopTrashTest, AnItemOnAnotherFileSystemGoesToThatFileSystemsTrash)
{
    const QString uid = QString::number(::getuid());
    struct Case {
        const char *name;
        std::function<void(const QString &disk)> prepare;
        // Where the entry should land, relative to the disk's root; empty means that the item must
        // be refused and stay in place.
        QString trashBelowDisk;
    };
    const Case cases[] = {
        {"no shared Trash", [](const QString &) {}, u"/.Trash-"_s + uid},
        {"a sticky shared Trash",
            [](const QString &disk) {
                // The mode is set separately because a mode given at creation would be cut down by
                // the umask.
                QDir().mkpath(disk + u"/.Trash"_s);
                ::chmod(QFile::encodeName(disk + u"/.Trash"_s).constData(), 01777);
            },
            u"/.Trash/"_s + uid},
        {"a shared Trash without the sticky bit", [](const QString &disk) { QDir().mkpath(disk + u"/.Trash"_s); },
            u"/.Trash-"_s + uid},
        {"a shared Trash that is a link",
            [this](const QString &disk) {
                // The target has the sticky bit, so the link itself is the only reason left to
                // pass this Trash over.
                QDir().mkpath(base + u"/sticky"_s);
                ::chmod(QFile::encodeName(base + u"/sticky"_s).constData(), 01777);
                SampleFiles::makeSymlink(disk + u"/.Trash"_s, base + u"/sticky"_s);
            },
            u"/.Trash-"_s + uid},
        // Refused: others could swap items under their info files, or the link leads anywhere.
        {"a Trash of ours that others can write to",
            [uid](const QString &disk) {
                QDir().mkpath(disk + u"/.Trash-"_s + uid);
                ::chmod(QFile::encodeName(disk + u"/.Trash-"_s + uid).constData(), 0777);
            },
            {}},
        {"a Trash of ours that is a link",
            [this, uid](const QString &disk) {
                QDir().mkpath(base + u"/sticky"_s);
                SampleFiles::makeSymlink(disk + u"/.Trash-"_s + uid, base + u"/sticky"_s);
            },
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString disk = base + u"/disk-"_s + QString::number(&c - cases);
        const SmallDisk small(disk, "1m");
        if (!small.mounted())
            GTEST_SKIP() << small.skipReason();
        // Runs before the item is trashed, so the trasher meets the disk's Trash already in this
        // state.
        c.prepare(disk);
        const QString item = put(disk + u"/Caches/com.example.app/data"_s, "data");
        // The folder is what gets trashed; the file inside shows whether its contents stayed when
        // the move is refused.
        const QString folder = QFileInfo(item).path();

        const TrashOutcome outcome = trashAll(sandbox.trashFolder(), {folder}).value(folder);

        if (c.trashBelowDisk.isEmpty()) {
            EXPECT_EQ(outcome.kind, TrashOutcome::Case::failed);
            EXPECT_TRUE(QFileInfo::exists(item));
            EXPECT_TRUE(entries(base + u"/sticky"_s).isEmpty());
            continue;
        }
        ASSERT_EQ(outcome.kind, TrashOutcome::Case::trashed) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.placement->path, disk + c.trashBelowDisk + u"/files/com.example.app"_s);
        EXPECT_EQ(readTrashInfo(outcome.placement->infoPath).path, QFile::encodeName(folder));
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_TRUE(entries(base + u"/sticky"_s).isEmpty());
        // The home Trash must not even be created when the item goes to its own disk's Trash.
        EXPECT_FALSE(QFileInfo::exists(sandbox.trashFolder()));
    }
}
