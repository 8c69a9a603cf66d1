/*
 * Wraps the file operations of the sample builders so that each reports success as a bool. Writers
 * create missing parent folders first and replace what an existing file held, while the permission
 * and attribute calls need a path that is already there.
 */
#include "SampleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <sys/xattr.h>
#include <unistd.h>

namespace SampleFiles {

namespace Config {
// Linux keeps foreign attributes in the user namespace, where copies of Mac trees carry it.
constexpr const char *lastUsedAttribute = "user.com.apple.lastuseddate#PS";
constexpr qint64 chunk = 64 * 1024;
} // namespace Config

namespace {

bool makeParent(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

} // namespace

bool makeFolder(const QString &path)
{
    return QDir().mkpath(path);
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    if (!makeParent(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(contents) == contents.size();
}

bool writeFilled(const QString &path, qint64 bytes)
{
    if (!makeParent(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The block never exceeds 64 KiB, which bounds memory for large files. A size of 150 KiB is
    // written as 64, 64 and 22 KiB; zero leaves an empty file.
    const QByteArray block(qMin(bytes, Config::chunk), 'x');
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        const qint64 part = qMin(left, qint64(block.size()));
        if (file.write(block.constData(), part) != part)
            return false;
    }
    return true;
}

bool makeExecutable(const QString &path)
{
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

bool makeSymlink(const QString &path, const QString &target)
{
    if (!makeParent(path))
        return false;
    // symlink() fails when the name is taken, so an earlier file or link is removed first.
    QFile::remove(path);
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

bool setLastUsed(const QString &path, const QDateTime &when)
{
    const qint64 msecs = when.toMSecsSinceEpoch();
    // Rounds down, also before 1970, so the nanoseconds never go negative: -1 ms becomes second -1
    // plus 999,000,000 ns.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000;
    const qint64 nanoseconds = (msecs - seconds * 1000) * 1'000'000;
    unsigned char value[16];
    qToLittleEndian<qint64>(seconds, value);
    qToLittleEndian<qint64>(nanoseconds, value + 8);
    return ::setxattr(QFile::encodeName(path).constData(), Config::lastUsedAttribute, value, sizeof value, 0) == 0;
}

} // namespace SampleFiles
