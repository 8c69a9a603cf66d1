/*
 * Walks an absolute path folder by folder without following links, and reduces open handles or
 * folder entries to device and inode numbers, with type, size and modification time for files. The
 * look-ups work on a handle opened beforehand or relative to it. A closed handle yields nothing,
 * so a failed open can be passed straight on.
 */
#include "System/NoFollowPath.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace NoFollowPath {

FileHandle openFolder(const QString &realPath)
{
    if (!realPath.startsWith(u'/')) {
        errno = EINVAL;
        return {};
    }
    // O_PATH handles are enough to walk, to stat and to act relative to, and need no read
    // permission on the folder itself.
    constexpr int flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    FileHandle folder(::open("/", flags));
    for (const QByteArray &component : QFile::encodeName(realPath).split('/')) {
        if (component.isEmpty())
            continue;
        // A real path has no detours; one here could climb out of the checked folder.
        if (component == "." || component == "..") {
            errno = EINVAL;
            return {};
        }
        if (!folder.isOpen())
            return {};
        // O_NOFOLLOW guards only the last component of a path, hence one openat() for each. O_PATH
        // alone would open a link itself; O_DIRECTORY makes that fail. The child is opened before
        // the assignment closes its parent.
        folder = FileHandle(::openat(folder.fd(), component.constData(), flags));
    }
    return folder;
}

std::optional<FolderIdentity> identity(const FileHandle &handle)
{
    struct stat info {
    };
    if (!handle.isOpen() || ::fstat(handle.fd(), &info) != 0)
        return std::nullopt;
    return FolderIdentity {.device = quint64(info.st_dev), .inode = quint64(info.st_ino)};
}

namespace {

// Only the type bits of the mode are kept, so a permission change does not show here. Seconds are
// widened before multiplying: 2 s and 5 ns give 2,000,000,005.
FileIdentity identityOf(const struct stat &info)
{
    return FileIdentity {.device = quint64(info.st_dev),
        .inode = quint64(info.st_ino),
        .type = quint32(info.st_mode & S_IFMT),
        .size = qint64(info.st_size),
        .modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + qint64(info.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileIdentity> fileIdentity(const FileHandle &file)
{
    struct stat info {
    };
    if (!file.isOpen() || ::fstat(file.fd(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<FileIdentity> fileIdentity(const FileHandle &folder, const QByteArray &name)
{
    struct stat info {
    };
    if (!folder.isOpen() || ::fstatat(folder.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<TrashItem> pin(const QString &path, const QString &realFolder)
{
    // The folder is closed again when this statement ends; the item keeps only its numbers.
    const auto found = identity(openFolder(realFolder));
    if (!found)
        return std::nullopt;
    return TrashItem {.path = path, .folder = realFolder, .folderIdentity = *found};
}

} // namespace NoFollowPath
