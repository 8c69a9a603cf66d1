#include "System/BoundedFile.h"

#include "System/FileHandle.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace BoundedFile {

namespace {

bool acceptable(const struct stat &info, qint64 maxBytes)
{
    return S_ISREG(info.st_mode) && info.st_size <= maxBytes;
}

} // namespace

std::optional<QByteArray> read(const QString &path, qint64 maxBytes)
{
    // A FIFO or a device named like the file is refused before it is opened: opening a FIFO for
    // a blocking read waits for a writer that may never come, opening some devices has effects,
    // and /dev/zero never ends. The non-blocking open and the second check cover a file swapped
    // in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {
    };
    if (::stat(name.constData(), &info) != 0 || !acceptable(info, maxBytes))
        return std::nullopt;
    const FileHandle file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return read(file, maxBytes);
}

std::optional<QByteArray> read(const FileHandle &file, qint64 maxBytes)
{
    struct stat info {
    };
    if (!file.isOpen() || ::fstat(file.fd(), &info) != 0 || !acceptable(info, maxBytes))
        return std::nullopt;
    // One byte past the size tells a file that grew since fstat, and is refused.
    QByteArray contents(qsizetype(info.st_size + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < contents.size()) {
        const ssize_t got
            = ::pread(file.fd(), contents.data() + filled, size_t(contents.size() - filled), off_t(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > info.st_size)
        return std::nullopt;
    contents.truncate(filled);
    return contents;
}

} // namespace BoundedFile
