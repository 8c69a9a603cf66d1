#include "Leftovers/DiskSize.h"

#include "SampleMac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Uses lstat so that a symbolic link would be measured itself and not its target. st_blocks counts
// units of 512 bytes whatever the file system's own block size: 8 blocks are 4,096 bytes. A path
// that cannot be read gives -1, so a file that failed to be made does not pass for an empty one.
qint64 allocatedOnDisk(const QString &path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return qint64(info.st_blocks) * 512;
}

qint64 allocatedOnDisk(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &path : paths)
        total += allocatedOnDisk(path);
    return total;
}

// Refuses every folder called "Locked", the way a folder without read permission answers.
int refuseLockedFolders(int folder, const char *name)
{
    const QByteArray path(name);
    // Matches both a bare name and a longer path, so the refusal works whether the folder is
    // opened relative to its parent or by its whole path.
    if (path == "Locked" || path.endsWith("/Locked")) {
        errno = EACCES;
        return -1;
    }
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openDescriptors()
{
    return int(QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Counts every folder opened, ".." included, so that a walk's work can be compared with its tree,
// and every so often how many descriptors the process holds.
std::atomic<int> g_openings = 0;
std::atomic<int> g_mostDescriptors = 0;

int countOpenings(int folder, const char *name)
{
    if (++g_openings % 64 == 0) {
        const int held = openDescriptors();
        int most = g_mostDescriptors;
        while (held > most && !g_mostDescriptors.compare_exchange_weak(most, held)) { }
    }
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// A chain of folders whose whole path is far longer than the system's path limit, with a file
// every few levels. With `sides`, each level also has a folder "side" beside the next level,
// which the walk reaches before going deeper or on its way back up. Made and removed one
// level at a time relative to its parent, since no call that takes the whole path can reach its
// bottom.
class DeepChain final
{
public:
    DeepChain(const QString &top, int levels, const std::string &name, bool sides = false)
        : m_name(name)
        , m_sides(sides)
    {
        m_folders.push_back(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        for (int level = 0; level < levels && m_folders.back() >= 0; ++level) {
            const int parent = m_folders.back();
            if (::mkdirat(parent, name.c_str(), 0755) != 0)
                break;
            m_folders.push_back(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            const bool withFile = level % 10 == 9 || level == levels - 1;
            if (withFile)
                writeFile(m_folders.back(), "f", 100 + level * 50);
            if (sides && ::mkdirat(m_folders.back(), sideName(level + 1).c_str(), 0755) == 0 && withFile) {
                const int side
                    = ::openat(m_folders.back(), sideName(level + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                writeFile(side, "g", 4'000 + level);
                ::close(side);
            }
        }
    }
    ~DeepChain()
    {
        for (size_t level = m_folders.size(); level-- > 0;) {
            ::unlinkat(m_folders[level], "f", 0);
            if (m_sides) {
                const std::string side = sideName(int(level));
                if (const int folder = ::openat(m_folders[level], side.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    folder >= 0) {
                    ::unlinkat(folder, "g", 0);
                    ::close(folder);
                }
                ::unlinkat(m_folders[level], side.c_str(), AT_REMOVEDIR);
            }
            ::close(m_folders[level]);
            if (level > 0)
                ::unlinkat(m_folders[level - 1], m_name.c_str(), AT_REMOVEDIR);
        }
    }
    DeepChain(const DeepChain &) = delete;
    DeepChain &operator=(const DeepChain &) = delete;

    int levels() const { return int(m_folders.size()) - 1; }
    qint64 bytes() const { return m_bytes; }
    /// The open descriptor of `level` (0 is the top).
    int folder(int level) const { return m_folders.at(size_t(level)); }
    const std::string &name() const { return m_name; }

private:
    // Named after its level, so that the listing puts it before the next level in some folders
    // and after it in others.
    static std::string sideName(int level) { return "side" + std::to_string(level); }

    void writeFile(int folder, const char *name, size_t size)
    {
        const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string contents(size, 'x');
        struct stat info {
        };
        if (::write(fd, contents.data(), contents.size()) == ssize_t(size) && ::fsync(fd) == 0
            && ::fstat(fd, &info) == 0)
            m_bytes += qint64(info.st_blocks) * 512;
        ::close(fd);
    }

    std::string m_name;
    bool m_sides = false;
    std::vector<int> m_folders; ///< the top, then each level
    qint64 m_bytes = 0;
};

// The first time the walk climbs back up with "..", the level it climbs from is moved into a
// folder outside the measured tree, so that ".." leads there instead of to its parent.
struct ClimbSwap {
    const DeepChain *chain = nullptr;
    int elsewhere = -1;
    bool done = false;
};
ClimbSwap g_climbSwap;

int moveAwayOnFirstClimb(int folder, const char *name)
{
    if (std::string_view(name) == ".." && !g_climbSwap.done) {
        g_climbSwap.done = true;
        struct stat from {
        };
        ::fstat(folder, &from);
        for (int level = 1; level <= g_climbSwap.chain->levels(); ++level) {
            struct stat info {
            };
            if (::fstat(g_climbSwap.chain->folder(level), &info) == 0 && info.st_ino == from.st_ino) {
                const char *moved = g_climbSwap.chain->name().c_str();
                ::renameat(g_climbSwap.chain->folder(level - 1), moved, g_climbSwap.elsewhere, moved);
                break;
            }
        }
    }
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

class DiskSizeTest : public ::testing::Test
{
protected:
    // Declared before m_mac, which is built from its path, and therefore also destroyed after it.
    QTemporaryDir m_dir;
    SampleMac m_mac {m_dir.path()};
};

} // namespace

TEST_F(DiskSizeTest, MissingPathEmptyFolderAndOneFile)
{
    // A missing path, an empty path and an empty folder all give 0, so a folder adds nothing for
    // its own entry.
    EXPECT_EQ(DiskSize::allocatedBytes(m_mac.path(u"/nothing/here"_s)), 0);
    EXPECT_EQ(DiskSize::allocatedBytes(QString()), 0);
    EXPECT_EQ(DiskSize::allocatedBytes(m_mac.folder(u"/Empty"_s)), 0);

    const QString file = m_mac.file(u"/one.bin"_s, 10'000);
    // Makes sure the file really takes up space, so that the next comparison cannot hold merely as
    // 0 against 0.
    ASSERT_GE(allocatedOnDisk(file), 10'000);
    EXPECT_EQ(DiskSize::allocatedBytes(file), allocatedOnDisk(file));
}

TEST_F(DiskSizeTest, CountsHiddenFilesAndTheInsidesOfNestedBundles)
{
    const QString app = m_mac.app(u"/Applications/Example.app"_s)
                            .id(u"com.example.app"_s)
                            .nested(u"Contents/Helpers/Helper.app"_s, u"com.example.app.helper"_s)
                            .extension(u"Share"_s, u"com.example.app.share"_s)
                            .payload(50'000)
                            .write();
    const QStringList files {
        m_mac.file(app + u"/.hidden"_s, 7'000),
        m_mac.file(app + u"/Contents/.DS_Store"_s, 3'000),
        m_mac.file(app + u"/Contents/Helpers/Helper.app/Contents/Resources/deep.bin"_s, 20'000),
        m_mac.file(app + u"/Contents/.cache/inside/x.bin"_s, 5'000),
    };
    const qint64 measured = DiskSize::allocatedBytes(app);
    EXPECT_GE(measured, allocatedOnDisk(files) + 50'000);

    qint64 everyFile = 0;
    // A lambda has no name for itself inside its body, so it receives itself as the first argument
    // in order to recurse. QDir::Hidden is needed for the names starting with a dot, which would
    // otherwise be missing from the sum.
    const auto countFiles = [&](auto &&self, const QString &folder) -> void {
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString path = folder + u'/' + name;
            if (QFileInfo(path).isDir())
                self(self, path);
            else
                everyFile += allocatedOnDisk(path);
        }
    };
    countFiles(countFiles, app);
    EXPECT_EQ(measured, everyFile);
}

TEST_F(DiskSizeTest, SkipsAFolderThatCannotBeListedAndCountsTheRest)
{
    const QString top = m_mac.folder(u"/Library/Caches/com.example.app"_s);
    const QStringList readable {m_mac.file(top + u"/a.bin"_s, 4'000), m_mac.file(top + u"/Open/b.bin"_s, 9'000)};
    m_mac.file(top + u"/Locked/secret.bin"_s, 100'000);
    m_mac.file(top + u"/Open/Locked/deeper.bin"_s, 100'000);

    // The locked folder is met in two ways: inside the first path, where it is skipped while
    // Open/b.bin beside it still counts, and as a path of its own, where the answer is 0.
    EXPECT_EQ(DiskSize::allocatedBytes({top, top + u"/Locked"_s}, {}, refuseLockedFolders),
        (QList<qint64> {allocatedOnDisk(readable), 0}));
}

TEST_F(DiskSizeTest, HardLinksCountPerEntryAndSymbolicLinksCountNothing)
{
    const QString top = m_mac.folder(u"/Links"_s);
    const QString original = m_mac.file(top + u"/original.bin"_s, 30'000);
    // Both names lead to the same blocks, and the walk counts them once per name, hence twice the
    // original below.
    ASSERT_EQ(
        ::link(QFile::encodeName(original).constData(), QFile::encodeName(top + u"/second.bin"_s).constData()), 0);
    const QString outside = m_mac.file(u"/Elsewhere/big.bin"_s, 200'000);
    m_mac.symlink(top + u"/to-file"_s, outside);
    m_mac.symlink(top + u"/to-folder"_s, u"/Elsewhere"_s);
    m_mac.symlink(top + u"/dangling"_s, u"/Gone"_s);

    EXPECT_EQ(DiskSize::allocatedBytes(top), 2 * allocatedOnDisk(original));
    // A link given as the starting path is not followed either.
    EXPECT_EQ(DiskSize::allocatedBytes(top + u"/to-file"_s), 0);
    EXPECT_EQ(DiskSize::allocatedBytes(top + u"/to-folder"_s), 0);
}

TEST_F(DiskSizeTest, LargeTreeGivesTheSameTotalAsASumOfItsFiles)
{
    const QString top = m_mac.folder(u"/Applications/Large.app"_s);
    QStringList files;
    for (int folder = 0; folder < 40; ++folder) {
        for (int file = 0; file < 100; ++file)
            files.append(
                m_mac.file(top + u"/Contents/F%1/S%2/f%3"_s.arg(folder).arg(file % 7).arg(file), 1 + file * 37));
    }
    // A folder whose listing takes several reads, so that no read is taken for its last.
    const QString wide = top + u"/Contents/Wide/"_s + QString(60, u'w');
    // The names are 60 letters plus a number, so 2,000 of them come to more than 120,000 bytes of
    // listing.
    for (int file = 0; file < 2'000; ++file)
        files.append(m_mac.file(wide + QString::number(file), 1 + file % 5'000));
    EXPECT_EQ(DiskSize::allocatedBytes(top), allocatedOnDisk(files));
}

TEST_F(DiskSizeTest, StoppedWalkReturnsAPartialTotalPartWayThroughAFolder)
{
    const QString top = m_mac.folder(u"/Many"_s);
    for (int i = 0; i < 5'000; ++i)
        m_mac.file(top + u"/f%1"_s.arg(i), 1);
    const qint64 full = DiskSize::allocatedBytes(top);
    ASSERT_GT(full, 0);

    std::stop_source stop;
    // Stopping before the walk starts keeps the outcome independent of timing.
    stop.request_stop();
    const qint64 partial = DiskSize::allocatedBytes(top, stop.get_token());
    EXPECT_GT(partial, 0);
    // The files are all one byte long, so full / 5,000 is the space of one file and the bound is
    // 512 files. At 4,096 bytes each, that is 2,097,152 out of 20,480,000.
    EXPECT_LE(partial, full / 5'000 * 512);
}

TEST_F(DiskSizeTest, TreeDeeperThanThePathLimitCountsWhole)
{
    const QString top = m_mac.folder(u"/Deep"_s);
    // Deep enough that its path passes 4,096 bytes and that folders far from the top must be
    // reopened through their ancestors rather than kept open.
    const std::string name(40, 'n');
    const DeepChain chain(top, 180, name);
    ASSERT_EQ(chain.levels(), 180);
    // Each level adds 40 letters and a slash, so 180 levels make 7,380 bytes.
    ASSERT_GT(chain.levels() * (name.size() + 1), 4096u);
    ASSERT_GT(chain.bytes(), 0);
    const QString beside = m_mac.file(top + u"/beside.bin"_s, 3'000);

    EXPECT_EQ(DiskSize::allocatedBytes(top), chain.bytes() + allocatedOnDisk(beside));
}

// Thousands of levels, each with a folder beside the next, so that the walk goes down past the
// folders it keeps open and comes back up through them: every file counts once, and each folder
// is opened a bounded number of times, not once for each level below it.
TEST_F(DiskSizeTest, ThousandsOfLevelsCountWholeWithAFewOpeningsPerFolder)
{
    const QString top = m_mac.folder(u"/Deep"_s);
    const DeepChain chain(top, 3'000, "n", true);
    ASSERT_EQ(chain.levels(), 3'000);
    EXPECT_EQ(DiskSize::allocatedBytes(top), chain.bytes());

    g_openings = 0;
    // The chain itself holds a descriptor for each of its levels.
    const int before = openDescriptors();
    g_mostDescriptors = before;
    EXPECT_EQ(DiskSize::allocatedBytes({top}, {}, countOpenings), QList<qint64> {chain.bytes()});
    EXPECT_LE(g_openings, 3 * 2 * chain.levels());
    // A few hundred at most, however deep the tree: far below one per level.
    EXPECT_LE(g_mostDescriptors - before, 400);
}

// A folder moved elsewhere while the walk is below it: ".." from it no longer leads to the folder
// it was listed in, and that folder's other sub-folders are still found where they are.
TEST_F(DiskSizeTest, AFolderMovedAwayWhileTheWalkClimbsBackLeadsNowhereElse)
{
    const QString top = m_mac.folder(u"/Deep"_s);
    const DeepChain chain(top, 400, "n", true);
    ASSERT_EQ(chain.levels(), 400);
    const QString elsewhere = m_mac.folder(u"/Elsewhere"_s);
    for (int level = 1; level <= chain.levels(); ++level)
        m_mac.file(elsewhere + u"/side%1/big.bin"_s.arg(level), 20'000);
    const int elsewhereFolder = ::open(QFile::encodeName(elsewhere).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    g_climbSwap = {&chain, elsewhereFolder, false};

    const QList<qint64> measured = DiskSize::allocatedBytes({top}, {}, moveAwayOnFirstClimb);
    ::close(elsewhereFolder);
    ASSERT_TRUE(g_climbSwap.done);
    EXPECT_EQ(measured, QList<qint64> {chain.bytes()});
}

TEST_F(DiskSizeTest, SeveralPathsMeasuredSideBySideGiveEachItsOwnSize)
{
    const QString large = m_mac.folder(u"/Applications/Large.app"_s);
    for (int i = 0; i < 3'000; ++i)
        m_mac.file(large + u"/Contents/F%1/S%2/f%3"_s.arg(i % 30).arg(i % 7).arg(i), 1 + i % 5'000);
    const QString leftover = m_mac.folder(u"~/Library/Caches/com.example.app"_s);
    m_mac.file(leftover + u"/a/b.bin"_s, 12'000);
    const QString file = m_mac.file(u"~/Library/Preferences/com.example.app.plist"_s, 900);
    const QString link = m_mac.symlink(u"~/Library/Caches/link"_s, large);
    // Results are matched by position. The missing path and the link must each hold their place
    // with a 0, and the path listed twice must get its full size both times.
    const QStringList paths {large, m_mac.path(u"/missing"_s), leftover, file, link, large};

    QList<qint64> oneByOne;
    for (const QString &path : paths)
        oneByOne.append(DiskSize::allocatedBytes(path));
    ASSERT_GT(oneByOne.first(), 3'000 * 512);

    EXPECT_EQ(DiskSize::allocatedBytes(paths), oneByOne);
}

// Walkers hand each other whole subtrees at every depth; every file must be counted once, and
// toward the path it lies under, wherever the subtree ends up being listed.
TEST_F(DiskSizeTest, SubtreesHandedBetweenWalkersCountOnceTowardTheirOwnPath)
{
    QStringList tops;
    QList<qint64> expected;
    for (int top = 0; top < 3; ++top) {
        tops.append(m_mac.folder(u"/Applications/Wide%1.app"_s.arg(top)));
        QStringList files;
        for (int i = 0; i < 1'500 * (top + 1); ++i) {
            QString folder = tops.last();
            // The digits of i in base 6 pick the folders and i % 4 picks the depth, so files lie
            // at inner levels as well as at the bottom. For i = 7 the depth is 4 and the path is
            // d1/d1/d0/d0/f7.
            for (int level = 0, rest = i; level < 1 + i % 4; ++level, rest /= 6)
                folder += u"/d%1"_s.arg(rest % 6);
            files.append(m_mac.file(folder + u"/f%1"_s.arg(i), 1 + (i * 53) % 9'000));
        }
        expected.append(allocatedOnDisk(files));
    }
    // Repeats the first tree, which must be counted in full again and not be taken as already
    // seen.
    tops.append(tops.first());
    expected.append(expected.first());

    EXPECT_EQ(DiskSize::allocatedBytes(tops), expected);
}
