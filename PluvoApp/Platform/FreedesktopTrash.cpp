#include "Platform/FreedesktopTrash.h"

#include "Language/Lang.h"
#include "System/NoFollowPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// An info file's name is the name in the Trash plus ".trashinfo" and must fit in NAME_MAX.
constexpr qsizetype maxNameInTrash = 255 - 10;
// Names tried for one item before giving up: the original, then numbered ones.
constexpr int maxNameTries = 1000;
} // namespace Config

struct Failure {
    QString reason;
};

// The Trash folders of one trash directory, opened without following links below it.
struct OpenTrash {
    QString folder;
    FileHandle files;
    FileHandle info;
};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

QString notWritable(const QString &folder, int error)
{
    return L(u"휴지통 폴더 "_s + folder + u"에 쓸 수 없습니다 ("_s + errnoText(error) + u')',
        u"The Trash folder "_s + folder + u" is not writable ("_s + errnoText(error) + u')');
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

std::optional<struct stat> statOf(const QString &path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// Makes each missing folder of an absolute path with mode 0700, as the Trash and the data
// folders above it must be private to the user.
bool makePrivatePath(const QString &path)
{
    QString sofar;
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
        sofar += u'/' + component;
        if (::mkdir(QFile::encodeName(sofar).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The device of a folder that may not exist yet: that of its nearest existing ancestor.
dev_t deviceOf(QString path)
{
    while (true) {
        struct stat info {
        };
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            return info.st_dev;
        if (path == u"/" || path.isEmpty())
            return 0;
        path = QDir::cleanPath(path + u"/.."_s);
    }
}

// The highest folder above `folder` on the same file system: its mount point.
QString topDirectoryOf(const QString &folder, dev_t device)
{
    QString top = folder;
    while (top != u"/") {
        const QString parent = QDir::cleanPath(top + u"/.."_s);
        const auto info = statOf(parent);
        if (!info || info->st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// A folder of ours that is really a folder, not a link, owned by us and private: a Trash that
// others can write to could have items swapped under their info files.
bool isOwnPrivateFolder(const QString &path)
{
    const auto info = statOf(path);
    return info && S_ISDIR(info->st_mode) && info->st_uid == ::getuid() && (info->st_mode & 0077) == 0;
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

// The top folder of a file system: "/" or a folder whose parent lies on another one.
bool isMountPoint(const QString &folder)
{
    if (folder == u"/")
        return true;
    const auto here = statOf(folder);
    const auto above = statOf(parentOf(folder));
    return here && above && S_ISDIR(here->st_mode) && here->st_dev != above->st_dev;
}

QString isALink(const QString &folder)
{
    return L(u"휴지통 폴더 "_s + folder + u"가 링크여서 쓰지 않습니다"_s,
        u"The Trash folder "_s + folder + u" is a link; nothing is moved into it"_s);
}

// The Trash of another file system, made when missing; empty when none can be used.
QString topDirectoryTrash(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = (top == u"/" ? QString() : top) + u"/.Trash"_s;
    const auto sharedInfo = statOf(shared);
    if (sharedInfo && S_ISDIR(sharedInfo->st_mode) && (sharedInfo->st_mode & S_ISVTX)) {
        const QString mine = shared + u'/' + uid;
        ::mkdir(QFile::encodeName(mine).constData(), 0700);
        if (isOwnPrivateFolder(mine))
            return mine;
    }
    const QString own = (top == u"/" ? QString() : top) + u"/.Trash-"_s + uid;
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isOwnPrivateFolder(own) ? own : QString();
}

// Opens (making when missing) the files/ or info/ folder of a trash directory without following
// a link in its place.
std::variant<FileHandle, Failure> openPart(int trashFd, const QString &trashFolder, const char *name)
{
    ::mkdirat(trashFd, name, 0700);
    FileHandle part(::openat(trashFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const QString folder = trashFolder + u'/' + QString::fromLatin1(name);
    if (part.isOpen()) {
        if (const auto distrust = FreedesktopTrash::distrust(part, folder))
            return Failure {*distrust};
        return part;
    }
    const int error = errno;
    struct stat entry {
    };
    if (::fstatat(trashFd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode))
        return Failure {isALink(folder)};
    errno = error;
    if (errno == ENOTDIR || errno == ELOOP)
        return Failure {L(u"휴지통의 "_s + folder + u"가 폴더가 아니어서 쓸 수 없습니다"_s,
            u"The Trash folder "_s + folder + u" cannot be used: it is not a folder"_s)};
    return Failure {notWritable(folder, errno)};
}

std::variant<OpenTrash, Failure> openTrash(const QString &folder)
{
    // The folders above the Trash may lie behind a link the user set up (a data folder
    // elsewhere); the Trash itself and everything below it are never followed, so that a link
    // planted in its place cannot send items anywhere.
    const auto own = statOf(folder);
    if (own && S_ISLNK(own->st_mode))
        return Failure {isALink(folder)};
    const QString realParent = QFileInfo(parentOf(folder)).canonicalFilePath();
    if (realParent.isEmpty())
        return Failure {notWritable(folder, ENOENT)};
    const FileHandle parent = NoFollowPath::openFolder(realParent);
    const QByteArray name = QFile::encodeName(folder.mid(folder.lastIndexOf(u'/') + 1));
    const FileHandle trash(
        parent.isOpen() ? ::openat(parent.fd(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1);
    if (!trash.isOpen())
        return Failure {errno == ELOOP || errno == ENOTDIR ? isALink(folder) : notWritable(folder, errno)};
    if (const auto distrust = FreedesktopTrash::distrust(trash, folder))
        return Failure {*distrust};
    auto files = openPart(trash.fd(), folder, "files");
    if (auto *failure = std::get_if<Failure>(&files))
        return *failure;
    auto info = openPart(trash.fd(), folder, "info");
    if (auto *failure = std::get_if<Failure>(&info))
        return *failure;
    return OpenTrash {.folder = folder,
        .files = std::move(std::get<FileHandle>(files)),
        .info = std::move(std::get<FileHandle>(info))};
}

// Cuts a name to `limit` bytes without splitting a UTF-8 sequence.
QByteArray shortened(const QByteArray &name, qsizetype limit)
{
    if (name.size() <= limit)
        return name;
    qsizetype end = limit;
    while (end > 0 && (quint8(name.at(end)) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

QByteArray candidateName(const QByteArray &name, int attempt)
{
    const QByteArray suffix = attempt == 0 ? QByteArray() : " " + QByteArray::number(attempt + 1);
    return shortened(name, Config::maxNameInTrash - suffix.size()) + suffix;
}

QByteArray infoText(const QString &path)
{
    // DeletionDate is local time without a zone, as the Trash format asks.
    const QDateTime now = QDateTime::currentDateTime();
    return "[Trash Info]\nPath=" + FreedesktopTrash::encodedPath(QFile::encodeName(path)) + "\nDeletionDate="
        + now.date().toString(u"yyyy-MM-dd"_s).toLatin1() + 'T' + now.time().toString(u"HH:mm:ss"_s).toLatin1() + '\n';
}

// Writes the info file just created and checks it landed whole (a full disk can fail any step,
// the flush included); removes it on any failure.
std::optional<Failure> writeInfo(
    const FileHandle &file, int infoFd, const QByteArray &infoName, const QString &infoPath, const QString &path)
{
    const QByteArray text = infoText(path);
    struct stat info {
    };
    const bool written = file.writeAll(text) && ::fsync(file.fd()) == 0 && ::fstat(file.fd(), &info) == 0
        && info.st_size == text.size();
    if (written)
        return std::nullopt;
    const int error = errno;
    ::unlinkat(infoFd, infoName.constData(), 0);
    return Failure {L(u"휴지통 정보 파일 "_s + infoPath + u"을 쓰지 못했습니다 ("_s + errnoText(error) + u')',
        u"The Trash's info file "_s + infoPath + u" could not be written ("_s + errnoText(error) + u')')};
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString homeTrash)
    : m_homeTrash(QDir::cleanPath(homeTrash))
{ }

QString FreedesktopTrash::homeTrashOf(const QString &home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative value.
    if (dataHome.startsWith(u'/'))
        return QDir::cleanPath(dataHome + u"/Trash"_s);
    return QDir::cleanPath(home + u"/.local/share/Trash"_s);
}

bool FreedesktopTrash::writesTo(const QString &trashFolder) const
{
    const QString folder = QDir::cleanPath(trashFolder);
    if (folder == m_homeTrash)
        return true;
    const QString uid = QString::number(::getuid());
    const QString parent = parentOf(folder);
    const QString name = lastComponent(folder);
    const bool perVolume = (name == u".Trash-"_s + uid && isMountPoint(parent))
        || (name == uid && lastComponent(parent) == u".Trash" && isMountPoint(parentOf(parent)));
    return perVolume && isOwnPrivateFolder(folder);
}

QByteArray FreedesktopTrash::encodedPath(const QByteArray &path)
{
    return path.toPercentEncoding("/");
}

std::optional<QString> FreedesktopTrash::distrust(const FileHandle &folder, const QString &path)
{
    struct stat info {
    };
    if (::fstat(folder.fd(), &info) != 0)
        return notWritable(path, errno);
    if (info.st_uid != ::geteuid())
        return L(u"휴지통 폴더 "_s + path + u"의 주인이 다른 사용자여서 쓰지 않습니다"_s,
            u"The Trash folder "_s + path + u" belongs to another user; it is not used"_s);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return L(u"휴지통 폴더 "_s + path + u"에 다른 사용자도 쓸 수 있어서 쓰지 않습니다"_s,
            u"The Trash folder "_s + path + u" is writable by other users; it is not used"_s);
    return std::nullopt;
}

TrashOutcome FreedesktopTrash::move(const TrashItem &item) const
{
    const FileHandle folder = NoFollowPath::openFolder(item.folder);
    if (NoFollowPath::identity(folder) != item.folderIdentity)
        return TrashOutcome::failed(L(u"확인한 뒤에 이 항목이 든 폴더가 바뀌어 옮기지 않았습니다"_s,
            u"The folder holding it changed after it was checked; it was not moved"_s));

    const QByteArray name = QFile::encodeName(lastComponent(QDir::cleanPath(item.path)));
    struct stat itemInfo {
    };
    if (name.isEmpty() || ::fstatat(folder.fd(), name.constData(), &itemInfo, AT_SYMLINK_NOFOLLOW) != 0)
        return TrashOutcome::failed(L(u"항목이 더 이상 없습니다"_s, u"It is no longer there"_s));

    QString trashFolder = m_homeTrash;
    if (itemInfo.st_dev != deviceOf(m_homeTrash)) {
        const QString top = topDirectoryOf(item.folder, itemInfo.st_dev);
        trashFolder = topDirectoryTrash(top);
        if (trashFolder.isEmpty())
            return TrashOutcome::failed(L(u"이 항목이 있는 디스크("_s + top + u")에서 쓸 수 있는 휴지통이 없습니다"_s,
                u"No Trash can be used on the disk that holds it ("_s + top + u')'));
    } else if (!makePrivatePath(m_homeTrash)) {
        return TrashOutcome::failed(notWritable(m_homeTrash, errno));
    }

    auto opened = openTrash(trashFolder);
    if (const auto *failure = std::get_if<Failure>(&opened))
        return TrashOutcome::failed(failure->reason);
    const OpenTrash &trash = std::get<OpenTrash>(opened);

    for (int attempt = 0; attempt < Config::maxNameTries; ++attempt) {
        const QByteArray inTrash = candidateName(name, attempt);
        const QByteArray infoName = inTrash + ".trashinfo";
        const FileHandle claim(::openat(
            trash.info.fd(), infoName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!claim.isOpen()) {
            if (errno == EEXIST)
                continue;
            return TrashOutcome::failed(notWritable(trash.folder + u"/info"_s, errno));
        }
        const QString infoPath = trash.folder + u"/info/"_s + QFile::decodeName(infoName);
        const QString pathInTrash = trash.folder + u"/files/"_s + QFile::decodeName(inTrash);
        // An entry in files/ without its info file (left by another program) keeps its name.
        struct stat taken {
        };
        if (::fstatat(trash.files.fd(), inTrash.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            ::unlinkat(trash.info.fd(), infoName.constData(), 0);
            continue;
        }
        if (const auto failure = writeInfo(claim, trash.info.fd(), infoName, infoPath, item.path))
            return TrashOutcome::failed(failure->reason);
        if (::renameat2(folder.fd(), name.constData(), trash.files.fd(), inTrash.constData(), RENAME_NOREPLACE) != 0) {
            const int error = errno;
            ::unlinkat(trash.info.fd(), infoName.constData(), 0);
            if (error == EXDEV)
                return TrashOutcome::failed(
                    L(u"휴지통("_s + trash.folder + u")과 다른 디스크에 있어 옮길 수 없습니다"_s,
                        u"It is on another disk than the Trash ("_s + trash.folder + u"); it was not moved"_s));
            return TrashOutcome::failed(L(u"휴지통으로 옮기지 못했습니다 ("_s + errnoText(error) + u')',
                u"It could not be moved to the Trash ("_s + errnoText(error) + u')'));
        }
        // What was moved, as it is now, so that putting it back can tell it from anything put
        // under its name later.
        return TrashOutcome::trashed({.path = pathInTrash,
            .infoPath = infoPath,
            .item = NoFollowPath::fileIdentity(trash.files, inTrash),
            .info = NoFollowPath::fileIdentity(claim)});
    }
    return TrashOutcome::failed(L(u"휴지통 "_s + trash.folder + u"에 비어 있는 이름이 없습니다"_s,
        u"No free name was found in the Trash "_s + trash.folder));
}
