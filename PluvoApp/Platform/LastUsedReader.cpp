#include "Platform/LastUsedReader.h"

#include <QFile>
#include <QtEndian>

#include <sys/xattr.h>

namespace LastUsedReader {

namespace Config {
// macOS writes this attribute when an app is opened; Linux keeps foreign attributes in the
// user namespace, which is where copies of Mac trees carry it here.
constexpr const char *attribute = "user.com.apple.lastuseddate#PS";
constexpr qsizetype size = 16;
// The years 1 to 9999, the dates a calendar shows and ISO 8601 writes in four digits. Seconds
// outside them are no date: near the ends of the 64-bit range they would also overflow when
// turned into milliseconds.
constexpr qint64 firstSecond = -62'135'596'800;
constexpr qint64 lastSecond = 253'402'300'799;
} // namespace Config

std::optional<QDateTime> lastUsed(const QString &path)
{
    unsigned char value[Config::size + 1];
    const ssize_t length = ::getxattr(QFile::encodeName(path).constData(), Config::attribute, value, sizeof value);
    if (length != Config::size)
        return std::nullopt;
    const qint64 seconds = qFromLittleEndian<qint64>(value);
    const qint64 nanoseconds = qFromLittleEndian<qint64>(value + 8);
    if (nanoseconds < 0 || nanoseconds >= 1'000'000'000 || seconds < Config::firstSecond
        || seconds > Config::lastSecond)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1'000'000, Qt::UTC);
}

} // namespace LastUsedReader
