/*
 * Pins down which paths BoundedFile::read answers with bytes and which with nullopt, given a limit
 * of 64 bytes. The fixture builds a temporary folder for each test, holding regular files on both
 * sides of the limit, a FIFO, a folder and links. The two tests split those names into accepted
 * and refused, so an entry added to SetUp proves nothing until a test names it.
 */
#include "System/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr qint64 maxBytes = 64;
} // namespace Config

class BoundedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        write(u"empty"_s, {});
        write(u"text"_s, "bytes of a small file");
        write(u"atLimit"_s, QByteArray(Config::maxBytes, 'x'));
        // One byte past the limit, 65 against 64, so that together with atLimit the boundary is
        // pinned as inclusive.
        write(u"overLimit"_s, QByteArray(Config::maxBytes + 1, 'x'));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"fifo"_s)).constData(), 0600), 0);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"folder"_s));
        // Each link is named after its target, as in linkTo-fifo, and the refusal test relies on
        // that spelling: a misspelt name would be refused as missing and still pass.
        for (const QString &target : {u"text"_s, u"fifo"_s, u"folder"_s})
            ASSERT_TRUE(QFile::link(path(target), path(u"linkTo-"_s + target)));
        ASSERT_TRUE(QFile::link(u"/dev/null"_s, path(u"linkTo-device"_s)));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
};

// An empty file is a file: its answer must differ from a refusal, or a reader that opens a FIFO or
// a device and reads nothing from it would pass for a careful one.
TEST_F(BoundedFileTest, ReadsRegularFilesWholeAndTellsAnEmptyOneFromARefusal)
{
    const std::optional<QByteArray> empty = BoundedFile::read(path(u"empty"_s), Config::maxBytes);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(BoundedFile::read(path(u"text"_s), Config::maxBytes), QByteArray("bytes of a small file"));
    EXPECT_EQ(BoundedFile::read(path(u"linkTo-text"_s), Config::maxBytes), QByteArray("bytes of a small file"));
    EXPECT_EQ(BoundedFile::read(path(u"atLimit"_s), Config::maxBytes), QByteArray(Config::maxBytes, 'x'));
}

TEST_F(BoundedFileTest, RefusesWhatIsNotASmallRegularFileEvenBehindALink)
{
    for (const QString &name : {u"fifo"_s, u"linkTo-fifo"_s, u"folder"_s, u"linkTo-folder"_s, u"linkTo-device"_s,
             u"overLimit"_s, u"missing"_s}) {
        EXPECT_EQ(BoundedFile::read(path(name), Config::maxBytes), std::nullopt) << name.toStdString();
    }
    EXPECT_EQ(BoundedFile::read(u"/dev/null"_s, Config::maxBytes), std::nullopt);
    // This device never reports an end, so a read without a bound would not return.
    EXPECT_EQ(BoundedFile::read(u"/dev/zero"_s, Config::maxBytes), std::nullopt);
}

} // namespace
