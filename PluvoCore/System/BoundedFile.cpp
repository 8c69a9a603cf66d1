#include "System/BoundedFile.h"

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
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> result;
    if (::fstat(fd, &info) == 0 && acceptable(info, maxBytes)) {
        // One byte past the size tells a file that grew since fstat, and is refused.
        QByteArray contents(qsizetype(info.st_size + 1), Qt::Uninitialized);
        qsizetype filled = 0;
        bool failed = false;
        while (filled < contents.size()) {
            const ssize_t got = ::read(fd, contents.data() + filled, size_t(contents.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                failed = true;
            if (got <= 0)
                break;
            filled += got;
        }
        if (!failed && filled <= info.st_size) {
            contents.truncate(filled);
            result = std::move(contents);
        }
    }
    ::close(fd);
    return result;
}

} // namespace BoundedFile
