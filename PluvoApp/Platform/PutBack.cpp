#include "Platform/PutBack.h"

#include "Language/Lang.h"
#include "Platform/RemovalJournal.h"
#include "System/FileHandle.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace PutBack {

namespace {

namespace Config {
// Info files are a few lines; one this large is not the one our Trash writer made.
constexpr qint64 maxInfoBytes = 64 * 1024;
} // namespace Config

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

std::optional<struct stat> statOf(const QString &path)
{
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// The original path the info file records, decoded as the Trash writer encoded it.
std::optional<QString> recordedPath(const QString &infoPath)
{
    QFile info(infoPath);
    if (!info.open(QIODevice::ReadOnly) || info.size() > Config::maxInfoBytes)
        return std::nullopt;
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    return std::nullopt;
}

// Held for the whole put-back, so that the window and the command line cannot put back the same
// removal at once; released when the handle closes.
FileHandle lockFolder(const QString &folder)
{
    FileHandle lock(
        ::open(QFile::encodeName(folder + u"/.lock"_s).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.isOpen())
        ::flock(lock.fd(), LOCK_EX);
    return lock;
}

struct Folders {
    QStringList made; ///< deepest last
    std::optional<PutBackProblem> problem;
};

// Makes the missing folders above `path`, refusing when the nearest existing one is on another
// disk than the item: its own disk is then not there (not mounted), and the folders would be made
// on the wrong one.
Folders makeParents(const QString &path, dev_t device)
{
    QStringList missing;
    QString folder = parentOf(path);
    std::optional<struct stat> existing = statOf(folder);
    while (!existing && folder != u"/") {
        missing.prepend(folder);
        folder = parentOf(folder);
        existing = statOf(folder);
    }
    if (!existing || !S_ISDIR(existing->st_mode))
        return {{}, PutBackProblem::failed(L(u"원래 폴더가 폴더가 아닙니다"_s, u"its folder is not a folder"_s))};
    if (existing->st_dev != device)
        return {{},
            PutBackProblem::failed(L(u"원래 있던 디스크를 찾을 수 없습니다"_s, u"the disk it was on is not there"_s))};
    Folders made;
    for (const QString &missingFolder : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(missingFolder).constData(), 0777) != 0) {
            made.problem = PutBackProblem::failed(errnoText(errno));
            break;
        }
        made.made.append(missingFolder);
    }
    return made;
}

void removeMade(const QStringList &made)
{
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        ::rmdir(QFile::encodeName(*it).constData());
}

std::optional<PutBackProblem> putBackOne(const JournalEntry &entry)
{
    if (!entry.placement)
        return PutBackProblem::placeUnknown();
    const TrashPlacement &placement = *entry.placement;
    // The info file must still name this item: after the Trash was emptied its name in the Trash
    // may hold something else.
    const std::optional<struct stat> inTrash = statOf(placement.path);
    if (!inTrash || recordedPath(placement.infoPath) != entry.path)
        return PutBackProblem::notInTrash();
    if (statOf(entry.path))
        return PutBackProblem::placeTaken();

    const Folders parents = makeParents(entry.path, inTrash->st_dev);
    if (parents.problem) {
        removeMade(parents.made);
        return parents.problem;
    }
    if (::renameat2(AT_FDCWD, QFile::encodeName(placement.path).constData(), AT_FDCWD,
            QFile::encodeName(entry.path).constData(), RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        removeMade(parents.made);
        if (error == EEXIST)
            return PutBackProblem::placeTaken();
        if (error == ENOENT && !statOf(placement.path))
            return PutBackProblem::notInTrash();
        return PutBackProblem::failed(errnoText(error));
    }
    // Back in place; an info file left behind would show a ghost in the Trash.
    ::unlink(QFile::encodeName(placement.infoPath).constData());
    return std::nullopt;
}

} // namespace

PutBackReport removal(const QString &file, const QDateTime &now)
{
    const FileHandle lock = lockFolder(parentOf(file));
    const std::optional<JournaledRemoval> journal = RemovalJournal::read(file);
    if (!journal)
        return {};
    PutBackReport report {.kind = PutBackReport::Case::done, .journal = file, .removedAt = journal->removedAt};
    if (journal->undoneAt) {
        report.kind = PutBackReport::Case::alreadyDone;
        return report;
    }
    // Last moved first, the reverse of the removal, so an item moved into the Trash after the
    // folder around it comes back after that folder.
    for (auto it = journal->items.crbegin(); it != journal->items.crend(); ++it) {
        if (const std::optional<PutBackProblem> problem = putBackOne(*it))
            report.notPutBack.insert(it->path, *problem);
        else
            report.putBack.append(it->path);
    }
    RemovalJournal::markUndone(*journal, now);
    return report;
}

PutBackReport lastRemoval(const QString &folder, const QDateTime &now)
{
    const QList<JournaledRemoval> journals = RemovalJournal::list(folder);
    if (journals.isEmpty())
        return {};
    return removal(journals.first().file, now);
}

QCoro::Task<PutBackReport> run(QString file)
{
    const auto work = [file] { return removal(file, QDateTime::currentDateTimeUtc()); };
    co_return co_await QtConcurrent::run(work);
}

} // namespace PutBack
