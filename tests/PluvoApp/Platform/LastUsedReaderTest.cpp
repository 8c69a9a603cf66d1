/*
 * Checks how LastUsedReader::lastUsed turns an extended attribute of an app bundle into an
 * optional date. The fixture writes raw bytes onto sample bundles: seconds since 1970 and then
 * nanoseconds, each as a little-endian 64-bit number. A missing, malformed or out-of-range value
 * has to come back as no date.
 */
#include "Platform/LastUsedReader.h"

#include "SampleMac.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

class LastUsedReaderTest : public ::testing::Test
{
protected:
    void setAttribute(const QString &path, const QByteArray &value)
    {
        // Flag 0 creates the attribute or replaces it, so a loop can reuse one bundle. Linux
        // requires the "user." prefix for attributes of ordinary files.
        ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "user.com.apple.lastuseddate#PS", value.constData(),
                      size_t(value.size()), 0),
            0);
    }

    static QByteArray stamp(qint64 seconds, qint64 nanoseconds)
    {
        QByteArray value(16, '\0');
        qToLittleEndian<qint64>(seconds, value.data());
        qToLittleEndian<qint64>(nanoseconds, value.data() + 8);
        return value;
    }

    QTemporaryDir dir;
    SampleMac mac {dir.path()};
};

TEST_F(LastUsedReaderTest, readsTheDateRecordedOnTheBundle)
{
    const QDateTime opened(QDate(2025, 11, 3), QTime(14, 5, 9, 250), Qt::UTC);
    const QString bundle = mac.app(u"/Applications/Example.app"_s).id(u"com.example.app"_s).lastUsed(opened).write();

    EXPECT_EQ(LastUsedReader::lastUsed(bundle), opened);
}

TEST_F(LastUsedReaderTest, datesBefore1970Count)
{
    const QString bundle = mac.app(u"/Applications/Old.app"_s).write();
    // Nanoseconds count forward even when the seconds are negative: -2 s plus 0.5 s is -1.5 s, or
    // -1500 ms.
    setAttribute(bundle, stamp(-2, 500'000'000));

    EXPECT_EQ(LastUsedReader::lastUsed(bundle), QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC));
}

TEST_F(LastUsedReaderTest, anAppNeverOpenedHasNoDate)
{
    EXPECT_EQ(LastUsedReader::lastUsed(mac.app(u"/Applications/Fresh.app"_s).write()), std::nullopt);
    EXPECT_EQ(LastUsedReader::lastUsed(mac.path(u"/Applications/Missing.app"_s)), std::nullopt);
}

TEST_F(LastUsedReaderTest, anythingButSixteenWellFormedBytesIsNoDate)
{
    const QString bundle = mac.app(u"/Applications/Odd.app"_s).write();
    // In order: 8 bytes, 17 bytes, nanoseconds one above the highest valid 999,999,999, and
    // negative nanoseconds.
    for (const QByteArray &value : {stamp(1'700'000'000, 0).left(8), QByteArray(stamp(1'700'000'000, 0) + "x"),
             stamp(1'700'000'000, 1'000'000'000), stamp(1'700'000'000, -1)}) {
        setAttribute(bundle, value);
        EXPECT_EQ(LastUsedReader::lastUsed(bundle), std::nullopt) << value.toHex().constData();
    }
}

TEST_F(LastUsedReaderTest, secondsOutsideTheYears1To9999AreNoDate)
{
    const QString bundle = mac.app(u"/Applications/Far.app"_s).write();
    // The value max / 1000 + 1 is the smallest number of seconds that overflows 64 bits when
    // turned into milliseconds. The last two rows are the outermost seconds still accepted.
    const struct {
        qint64 seconds;
        std::optional<QDateTime> date;
    } cases[] = {
        {std::numeric_limits<qint64>::max(), std::nullopt},
        {std::numeric_limits<qint64>::min(), std::nullopt},
        {std::numeric_limits<qint64>::max() / 1000 + 1, std::nullopt},
        {253'402'300'800, std::nullopt}, // 10000-01-01
        {-62'135'596'801, std::nullopt}, // the last second before the year 1
        {253'402'300'799, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {-62'135'596'800, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    for (const auto &[seconds, date] : cases) {
        setAttribute(bundle, stamp(seconds, 0));
        EXPECT_EQ(LastUsedReader::lastUsed(bundle), date) << seconds;
    }
}

} // namespace
