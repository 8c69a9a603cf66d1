/*
 * Checks how ProtectedApps keeps a list of bundle ids in a JSON file under a temporary home
 * folder. A change returns the same kind of Reading as a later read of the file, so the tests
 * compare the two; a refusal is a Reading that is not usable and carries a problem text. Helpers
 * that read and write raw bytes go around the class, both to plant files it must refuse and to
 * prove that it left them untouched. The later tests put it under a full disk, two racing threads,
 * a link and bad encoding.
 */
#include "Platform/ProtectedApps.h"

#include "Language/Lang.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because a failing ASSERT_TRUE leaves the function without a value. The file is
// closed on return, so the bytes are in place for the next read.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Includes hidden and system entries, so a temporary file with a dotted name is seen as well. QDir
// sorts by name by default, which lets callers compare against a fixed list.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class ProtectedAppsTest : public ::testing::Test
{
protected:
    // The order of these three matters, as each path is built from the member above it.
    QTemporaryDir dir;
    QString home = dir.path() + u"/home"_s;
    QString file = home + u"/.config/Trellow Pluvo/protected.json"_s;

    void SetUp() override { Lang::setCurrent(Lang::en); }
    void TearDown() override { Lang::setCurrent(Lang::ko); }
};

} // namespace

TEST_F(ProtectedAppsTest, TheFileLivesInTheConfigHomeUnlessThatIsRelative)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Asked separately because qgetenv gives an empty value both for a variable that is unset and
    // for one that is set to nothing.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/elsewhere/config");
    EXPECT_EQ(ProtectedApps::fileOf(home), u"/elsewhere/config/Trellow Pluvo/protected.json"_s);
    // A relative path is passed over in favour of .config in the home folder, the same result as
    // with no variable at all.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(ProtectedApps::fileOf(home), file);
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProtectedApps::fileOf(home), file);
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST_F(ProtectedAppsTest, ChangesAreKeptSortedOnceEachInAPrivateFile)
{
    EXPECT_EQ(ProtectedApps::read(file), ProtectedApps::Reading {}) << "no file protects nothing";

    // True adds the ids and false takes them away. Here b, a, b is stored as a, b: sorted, with
    // the repeated id kept once.
    const auto added = ProtectedApps::change(file, {u"com.maker.b"_s, u"com.maker.a"_s, u"com.maker.b"_s}, true);
    EXPECT_EQ(added.bundleIDs, (QStringList {u"com.maker.a"_s, u"com.maker.b"_s}));
    EXPECT_EQ(ProtectedApps::read(file), added);
    // Removing an id that is not on the list is no error; a goes, the unknown one is ignored and b
    // remains.
    const auto removed = ProtectedApps::change(file, {u"com.maker.a"_s, u"com.maker.gone"_s}, false);
    EXPECT_EQ(removed.bundleIDs, QStringList {u"com.maker.b"_s});
    EXPECT_EQ(ProtectedApps::read(file), removed);

    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(file).path()).constData(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: the folder and the file are open
    // to their owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(leftovers(QFileInfo(file).path()), QStringList {u"protected.json"_s}) << "no temporary file remains";

    // One malformed id makes the whole change fail, and the stored list stays as it was.
    const auto refused = ProtectedApps::change(file, {u"not an identifier"_s}, true);
    EXPECT_FALSE(refused.isUsable());
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs, QStringList {u"com.maker.b"_s});
}

TEST_F(ProtectedAppsTest, AFileThatIsNotOursIsReportedAndLeftExactlyAsItWas)
{
    // In order: broken JSON, an empty file, a string where a list belongs, another format number,
    // an entry that is not a string, an entry that is not an identifier, a list at the top level,
    // and two megabytes of blanks.
    const QByteArray cases[] = {
        "{not json",
        "",
        R"({"format": 1, "bundleIDs": "com.maker.a"})",
        R"({"format": 2, "bundleIDs": ["com.maker.a"]})",
        R"({"format": 1, "bundleIDs": ["com.maker.a", 7]})",
        R"({"format": 1, "bundleIDs": ["com.maker.a", "two words"]})",
        R"(["com.maker.a"])",
        QByteArray(2 * 1024 * 1024, ' '),
    };
    for (const QByteArray &bytes : cases) {
        // Cut to 60 bytes so that the two-megabyte case does not flood a failure message.
        SCOPED_TRACE(bytes.left(60).toStdString());
        writeBytes(file, bytes);
        const ProtectedApps::Reading reading = ProtectedApps::read(file);
        EXPECT_FALSE(reading.isUsable());
        EXPECT_TRUE(reading.problem.contains(file));
        // Adding and removing are both tried, since either one would rewrite the file if it went
        // ahead.
        EXPECT_FALSE(ProtectedApps::change(file, {u"com.maker.b"_s}, true).isUsable());
        EXPECT_FALSE(ProtectedApps::change(file, {u"com.maker.a"_s}, false).isUsable());
        EXPECT_EQ(contentsOf(file), bytes);
    }

    // The path must be free before each kind of entry is put there, hence the removal here and the
    // rmdir before the FIFO.
    QFile::remove(file);
    QDir().mkpath(file);
    EXPECT_FALSE(ProtectedApps::read(file).isUsable()) << "a folder in its place";
    QDir().rmdir(file);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_FALSE(ProtectedApps::read(file).isUsable()) << "a FIFO is refused without waiting for a writer";
}

TEST_F(ProtectedAppsTest, AFullDiskLeavesTheLastWholeFile)
{
    const QString folder = QFileInfo(file).path();
    // Mounted over the settings folder before the first save, so that the list itself lies on the
    // small disk.
    const SmallDisk small(folder, "64k");
    if (!small.mounted())
        GTEST_SKIP() << small.skipReason();
    ASSERT_TRUE(ProtectedApps::change(file, {u"com.maker.kept"_s}, true).isUsable());
    const QByteArray before = contentsOf(file);
    small.fill();

    // The 3000 names alone come to 49,890 characters, far more than the single id already saved,
    // and the disk is full by now.
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many.append(u"com.maker.app"_s + QString::number(i));
    const ProtectedApps::Reading after = ProtectedApps::change(file, many, true);

    EXPECT_FALSE(after.isUsable());
    EXPECT_TRUE(after.problem.contains(u"could not save"_s)) << after.problem.toStdString();
    EXPECT_EQ(contentsOf(file), before);
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs, QStringList {u"com.maker.kept"_s});
    EXPECT_EQ(leftovers(folder), (QStringList {u"filler"_s, u"protected.json"_s})) << "no temporary file remains";
}

TEST_F(ProtectedAppsTest, TwoChangesAtTheSameMomentBothLast)
{
    // Each round two threads protect one identifier each, released together; without the lock
    // one of them reads the list before the other's write and writes it back without it.
    constexpr int rounds = 100;
    for (int round = 0; round < rounds; ++round) {
        const QString first = u"com.racer.first"_s + QString::number(round);
        const QString second = u"com.racer.second"_s + QString::number(round);
        // Counts both threads in and lets neither go on until the other has arrived.
        std::latch start(2);
        // Atomic because both threads may write to it.
        std::atomic<bool> bothSaved = true;
        const auto protect = [&](const QString &id) {
            start.arrive_and_wait();
            if (!ProtectedApps::change(file, {id}, true).isUsable())
                bothSaved = false;
        };
        std::thread racer(protect, second);
        protect(first);
        // Joined before any check: both changes are then finished, and a failing assert cannot
        // leave the test with the thread still joinable.
        racer.join();
        ASSERT_TRUE(bothSaved) << "round " << round;
        const QStringList now = ProtectedApps::read(file).bundleIDs;
        ASSERT_TRUE(now.contains(first) && now.contains(second)) << "round " << round;
    }
    // The file is never cleared between rounds, so two ids from each of 100 rounds make 200.
    EXPECT_EQ(ProtectedApps::read(file).bundleIDs.size(), 2 * rounds);
}

TEST_F(ProtectedAppsTest, AListReachedThroughALinkOrNotInUtf8IsNotOurs)
{
    const QString real = dir.path() + u"/real.json"_s;
    // The content is a valid list, so the link is the only reason left to refuse it.
    writeBytes(real, R"({"format": 1, "bundleIDs": ["com.maker.a"]})");
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(QFile::link(real, file));
    const ProtectedApps::Reading linked = ProtectedApps::read(file);
    EXPECT_TRUE(linked.problem.contains(u"link"_s) && linked.problem.contains(file)) << linked.problem.toStdString();
    EXPECT_FALSE(ProtectedApps::change(file, {u"com.maker.b"_s}, true).isUsable());
    EXPECT_TRUE(QFileInfo(file).isSymLink()) << "the link is left as it is";
    EXPECT_EQ(contentsOf(real), R"({"format": 1, "bundleIDs": ["com.maker.a"]})");

    // Takes away the link and not its target. With the link still there, the write below would go
    // through it into real.json.
    QFile::remove(file);
    // The byte e9 opens a three-byte sequence in UTF-8, but a plain t follows it, so the text
    // cannot be decoded even though its JSON structure is sound.
    const QByteArray latin1 = "{\"format\": 1, \"bundleIDs\": [\"com.maker.\xe9t\xe9\"]}";
    writeBytes(file, latin1);
    const ProtectedApps::Reading notUtf8 = ProtectedApps::read(file);
    EXPECT_TRUE(notUtf8.problem.contains(u"UTF-8"_s)) << notUtf8.problem.toStdString();
    EXPECT_FALSE(ProtectedApps::change(file, {u"com.maker.b"_s}, true).isUsable());
    EXPECT_EQ(contentsOf(file), latin1);
}
