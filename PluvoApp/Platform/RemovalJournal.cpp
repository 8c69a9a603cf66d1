#include "Platform/RemovalJournal.h"

#include "Language/Lang.h"
#include "Removal/JournalCodec.h"
#include "System/BoundedFile.h"
#include "System/FileHandle.h"
#include "System/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace RemovalJournal {

namespace {

const auto journalSuffix = u".json"_s;

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

QString uniqueTag()
{
    return QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
}

// A folder or file of the journal that another user could have planted or can change is not
// trusted to say what to move where.
std::optional<QString> privateProblem(const struct stat &info, const QString &path)
{
    if (info.st_uid != ::geteuid())
        return L(path + u"의 주인이 다른 사용자입니다"_s, path + u" belongs to another user"_s);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return L(path + u"에 다른 사용자도 쓸 수 있습니다"_s, path + u" is writable by other users"_s);
    return std::nullopt;
}

// Missing is no problem: nothing was journaled yet.
std::optional<QString> folderProblem(const QString &folder)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return L(folder + u"가 폴더가 아닙니다"_s, folder + u" is not a folder"_s);
    return privateProblem(info, folder);
}

// The data home may be shared with other programs; our two folders in it are private, since a
// journal lists what the user removed.
bool makeFolder(const QString &folder)
{
    const QString appFolder = parentOf(folder);
    if (!QDir().mkpath(parentOf(appFolder)))
        return false;
    for (const QString &path : {appFolder, folder}) {
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return !folderProblem(folder);
}

QString tooLarge()
{
    return L(u"삭제 기록이 너무 큽니다"_s, u"it is too large for a removal journal"_s);
}

} // namespace

QString folderOf(const QString &home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative value.
    const QString base = dataHome.startsWith(u'/') ? dataHome : home + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/Trellow Pluvo/removals"_s);
}

std::optional<QString> distrust(const QString &folder, const QString &home)
{
    struct stat info {
    };
    // The removals are the home owner's; only that user may put them back, never root on their
    // behalf, since a journal tells what to move where.
    if (::stat(QFile::encodeName(home).constData(), &info) == 0 && info.st_uid != ::geteuid())
        return L(home + u"의 삭제 기록은 다른 사용자의 것입니다. 그 사용자로 실행하세요"_s,
            u"the removals of "_s + home + u" belong to another user; run as that user"_s);
    return folderProblem(folder);
}

std::optional<QString> write(const QString &folder, const RemovalReport &report, const QDateTime &now)
{
    if (report.trashed.isEmpty() || !makeFolder(folder))
        return std::nullopt;
    JournaledRemoval removal {.file = {}, .removedAt = now.toUTC(), .undoneAt = std::nullopt, .items = {}};
    for (const QString &path : report.trashed) {
        const auto placement = report.placements.constFind(path);
        removal.items.append({.path = path,
            .placement = placement == report.placements.cend() ? std::nullopt : std::optional(*placement)});
    }
    // Names sort by time, so the newest removal is found without reading every journal.
    const QString file
        = folder + u'/' + removal.removedAt.toString(u"yyyyMMdd-HHmmss-zzz"_s) + u'-' + uniqueTag() + journalSuffix;
    // A journal the reader would turn away is worse than none: it would name a removal that
    // cannot be put back.
    const QByteArray bytes = JournalCodec::encode(removal);
    if (bytes.size() > Config::maxWrittenBytes || !WholeFile::write(file, bytes, WholeFile::Existing::keep))
        return std::nullopt;
    return file;
}

JournalReading read(const QString &file)
{
    // Not a link, nothing but a regular file opened (a device can have effects, a FIFO blocks),
    // and the size checked on what was opened.
    struct stat entry {
    };
    if (::lstat(QFile::encodeName(file).constData(), &entry) == 0 && !S_ISREG(entry.st_mode))
        return {.removal = std::nullopt,
            .problem = S_ISLNK(entry.st_mode) ? L(u"링크입니다"_s, u"it is a link"_s)
                                              : L(u"일반 파일이 아닙니다"_s, u"it is not a regular file"_s)};
    const FileHandle input(
        ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {
    };
    if (!input.isOpen() || ::fstat(input.fd(), &info) != 0) {
        const bool link = errno == ELOOP;
        return {.removal = std::nullopt,
            .problem = link ? L(u"링크입니다"_s, u"it is a link"_s) : QString::fromLocal8Bit(strerror(errno))};
    }
    if (!S_ISREG(info.st_mode))
        return {.removal = std::nullopt, .problem = L(u"일반 파일이 아닙니다"_s, u"it is not a regular file"_s)};
    if (const auto problem = privateProblem(info, file))
        return {.removal = std::nullopt, .problem = *problem};
    std::optional<QByteArray> bytes = BoundedFile::read(input, Config::maxBytes);
    if (!bytes)
        return {.removal = std::nullopt, .problem = tooLarge()};
    return JournalCodec::decode(std::move(*bytes), file);
}

Listing list(const QString &folder)
{
    Listing listing;
    const QStringList names
        = QDir(folder).entryList({u"*"_s + journalSuffix}, QDir::AllEntries | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString file = folder + u'/' + name;
        const JournalReading reading = read(file);
        if (!reading.removal) {
            listing.skipped.insert(file, reading.problem);
            continue;
        }
        const JournaledRemoval &removal = *reading.removal;
        listing.removals.append({.file = file,
            .removedAt = removal.removedAt,
            .undoneAt = removal.undoneAt,
            .itemCount = removal.items.size()});
    }
    std::stable_sort(
        listing.removals.begin(), listing.removals.end(), [](const JournalSummary &a, const JournalSummary &b) {
            return a.removedAt != b.removedAt ? a.removedAt > b.removedAt : a.file > b.file;
        });
    return listing;
}

bool markUndone(const JournaledRemoval &removal, const QDateTime &now)
{
    JournaledRemoval undone = removal;
    undone.undoneAt = now.toUTC();
    return WholeFile::write(removal.file, JournalCodec::encode(undone), WholeFile::Existing::replace);
}

} // namespace RemovalJournal
