/*
 * Ties a descriptor's lifetime to one object: moving hands the number on and leaves -1 behind, so
 * only the last holder closes it.
 */
#include "System/FileHandle.h"

#include <QByteArray>

#include <unistd.h>

#include <cerrno>
#include <utility>

FileHandle::FileHandle(int fd)
    : m_fd(fd)
{ }

FileHandle::~FileHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileHandle::FileHandle(FileHandle &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // Moving onto itself would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileHandle::writeAll(const QByteArray &bytes) const
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}
