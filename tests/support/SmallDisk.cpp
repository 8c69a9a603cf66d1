/*
 * Mounts a tmpfs of a given size and keeps the reason when that fails, so that a test can skip
 * with it.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

SmallDisk::SmallDisk(const QString &at, const QByteArray &size)
    : m_at(at)
{
    QDir().mkpath(at);
    if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, QByteArray("size=" + size).constData()) == 0)
        m_mounted = true;
    else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    // Detaching works even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
}

std::string SmallDisk::skipReason() const
{
    return "cannot mount a small tmpfs here (" + m_error.toStdString() + "); needs root or CAP_SYS_ADMIN";
}

// Call this only when mounted() is true: otherwise the folder is an ordinary one, and the filler
// would use up the disk beneath it.
void SmallDisk::fill() const
{
    QFile filler(m_at + u"/filler"_s);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'f');
    // Flushing after each block brings a full disk to light at once instead of leaving the data in
    // the buffer.
    while (filler.write(block) == block.size() && filler.flush()) { }
}
