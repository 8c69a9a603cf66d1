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

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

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
int refuseLockedFolders(const char *path)
{
    if (QByteArray(path).endsWith("/Locked")) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

class DiskSizeTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    SampleMac m_mac {m_dir.path()};
};

} // namespace

TEST_F(DiskSizeTest, MissingPathEmptyFolderAndOneFile)
{
    EXPECT_EQ(DiskSize::allocatedBytes(m_mac.path(u"/nothing/here"_s)), 0);
    EXPECT_EQ(DiskSize::allocatedBytes(QString()), 0);
    EXPECT_EQ(DiskSize::allocatedBytes(m_mac.folder(u"/Empty"_s)), 0);

    const QString file = m_mac.file(u"/one.bin"_s, 10'000);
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

    EXPECT_EQ(DiskSize::allocatedBytes(top, {}, refuseLockedFolders), allocatedOnDisk(readable));
    EXPECT_EQ(DiskSize::allocatedBytes(top + u"/Locked"_s, {}, refuseLockedFolders), 0);
}

TEST_F(DiskSizeTest, HardLinksCountPerEntryAndSymbolicLinksCountNothing)
{
    const QString top = m_mac.folder(u"/Links"_s);
    const QString original = m_mac.file(top + u"/original.bin"_s, 30'000);
    ASSERT_EQ(
        ::link(QFile::encodeName(original).constData(), QFile::encodeName(top + u"/second.bin"_s).constData()), 0);
    const QString outside = m_mac.file(u"/Elsewhere/big.bin"_s, 200'000);
    m_mac.symlink(top + u"/to-file"_s, outside);
    m_mac.symlink(top + u"/to-folder"_s, u"/Elsewhere"_s);
    m_mac.symlink(top + u"/dangling"_s, u"/Gone"_s);

    EXPECT_EQ(DiskSize::allocatedBytes(top), 2 * allocatedOnDisk(original));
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
    stop.request_stop();
    const qint64 partial = DiskSize::allocatedBytes(top, stop.get_token());
    EXPECT_GT(partial, 0);
    EXPECT_LE(partial, full / 5'000 * 512);
}
