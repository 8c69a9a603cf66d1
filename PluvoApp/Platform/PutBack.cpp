#include "Platform/PutBack.h"

#include "Language/Lang.h"
#include "Platform/FreedesktopTrash.h"
#include "Platform/RemovalJournal.h"
#include "Removal/SafetyGuard.h"
#include "System/BoundedFile.h"
#include "System/FileHandle.h"
#include "System/NoFollowPath.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace PutBack {

namespace {

namespace Config {
// Info files are a few lines; one this large is not the one our Trash writer made.
constexpr qint64 maxInfoBytes = 64 * 1024;
// How long a put back waits for another one of the same removals before it says so.
constexpr std::chrono::milliseconds lockWait {3000};
constexpr std::chrono::milliseconds lockPoll {50};
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
} // namespace Config

/// What one put back works with: the rules removal applied, and the Trashes it could have used.
struct Scope {
    PluvoEnvironment::Paths paths;
    SafetyGuard safety;
    FreedesktopTrash trash;
};

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// Absolute, and no ".", "..", empty component or trailing slash: the text names one place only.
bool isCleanAbsolute(const QString &path)
{
    return path.size() > 1 && path.startsWith(u'/') && QDir::cleanPath(path) == path;
}

bool isInside(const QString &path, const QString &folder)
{
    return folder == u"/" || path.startsWith(folder + u'/');
}

QString linkInPlace()
{
    return L(u"원래 폴더 자리에 링크가 있습니다"_s, u"a link is in place of its folder"_s);
}

// The folder an item was taken from as removal saw it, every link resolved: the one the guard
// approves for a leftover, the real folder of an app. Empty when the rules refuse the place.
QString approvedFolder(const Scope &scope, const QString &path)
{
    const std::optional<SafetyRejection> rejection = scope.safety.checkLeftover(path);
    if (!rejection)
        return scope.safety.checkedFolder(path);
    // An item in one of the Library folders is a leftover whatever its name ("com.example.app"):
    // only a bundle elsewhere is judged by the app rules.
    if (*rejection != SafetyRejection::outsideAllowedRoots || !path.endsWith(u".app"_s) || scope.safety.checkApp(path))
        return {};
    const auto inTrustedPlace = [&scope](const QString &candidate) {
        return isInside(candidate, scope.paths.root.root()) || isInside(candidate, scope.safety.home())
            || isInside(candidate, scope.safety.resolvedHome());
    };
    if (!inTrustedPlace(path))
        return {};
    // The nearest folder that exists, resolved, with the missing ones below it as written.
    QString existing = parentOf(path);
    QString missing;
    while (!QFileInfo::exists(existing) && existing != u"/") {
        missing.prepend(u'/' + lastComponent(existing));
        existing = parentOf(existing);
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (real.isEmpty())
        return {};
    const QString folder = (real == u"/" ? QString() : real) + missing;
    // The rules again where the app really goes, as removal checked where it really was.
    if (scope.safety.checkApp(folder + u'/' + lastComponent(path)) || !inTrustedPlace(folder + u'/'))
        return {};
    return folder.isEmpty() ? u"/"_s : folder;
}

std::optional<PutBackProblem> refusedPlace(const Scope &scope, const JournalEntry &entry, QString &folder)
{
    if (!isCleanAbsolute(entry.path))
        return PutBackProblem::refused(L(
            u"기록된 원래 경로가 올바른 절대 경로가 아닙니다"_s, u"its recorded place is not a clean absolute path"_s));
    folder = approvedFolder(scope, entry.path);
    if (folder.isEmpty() && scope.safety.checkLeftover(entry.path) == SafetyRejection::symlinkEscapes)
        return PutBackProblem::refused(linkInPlace());
    if (folder.isEmpty())
        return PutBackProblem::refused(L(u"기록된 원래 위치는 삭제가 항목을 가져올 수 없는 곳입니다"_s,
            u"its recorded place is not one removal takes items from"_s));
    const TrashPlacement &placement = *entry.placement;
    const QString files = parentOf(placement.path);
    const QString trashFolder = parentOf(files);
    const QString name = lastComponent(placement.path);
    const bool inOwnTrash = isCleanAbsolute(placement.path) && lastComponent(files) == u"files"
        && placement.infoPath == trashFolder + u"/info/"_s + name + u".trashinfo"_s
        && scope.trash.writesTo(trashFolder);
    if (!inOwnTrash)
        return PutBackProblem::refused(L(u"기록된 휴지통 위치가 이 프로그램이 쓰는 휴지통이 아닙니다"_s,
            u"its recorded place in the Trash is not in a Trash this program writes"_s));
    return std::nullopt;
}

// The files/ and info/ folders of a Trash, opened without following links from its real parent.
struct OpenTrash {
    FileHandle files;
    FileHandle info;
};

std::variant<OpenTrash, PutBackProblem> openTrash(const QString &trashFolder)
{
    const auto problem = [] {
        if (errno == ENOENT)
            return PutBackProblem::notInTrash();
        return PutBackProblem::refused(L(
            u"휴지통 폴더 자리에 링크가 있거나 열 수 없습니다"_s, u"the Trash folder is a link or cannot be opened"_s));
    };
    const QString realParent = QFileInfo(parentOf(trashFolder)).canonicalFilePath();
    if (realParent.isEmpty())
        return PutBackProblem::notInTrash();
    const FileHandle trash
        = NoFollowPath::openFolder((realParent == u"/" ? QString() : realParent) + u'/' + lastComponent(trashFolder));
    if (!trash.isOpen())
        return problem();
    OpenTrash opened {.files = FileHandle(::openat(trash.fd(), "files", Config::folderFlags)), .info = {}};
    if (!opened.files.isOpen())
        return problem();
    opened.info = FileHandle(::openat(trash.fd(), "info", Config::folderFlags));
    if (!opened.info.isOpen())
        return problem();
    // A Trash that others may write is one where they could have swapped what we are to take out.
    const std::pair<const FileHandle &, QString> parts[]
        = {{trash, trashFolder}, {opened.files, trashFolder + u"/files"_s}, {opened.info, trashFolder + u"/info"_s}};
    for (const auto &[handle, path] : parts) {
        if (const auto distrust = FreedesktopTrash::distrust(handle, path))
            return PutBackProblem::refused(*distrust);
    }
    return opened;
}

// The original path the info file records, decoded as the Trash writer encoded it.
std::optional<QString> recordedPath(const QByteArray &info)
{
    for (const QByteArray &line : info.split('\n')) {
        if (line.startsWith("Path="))
            return QFile::decodeName(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    return std::nullopt;
}

/// A folder made on the way to an original path, to be removed again if the move fails.
struct MadeFolder {
    FileHandle parent;
    QByteArray name;
};

struct Destination {
    FileHandle folder;
    std::vector<MadeFolder> made; ///< deepest last
    std::optional<PutBackProblem> problem;
};

void removeMade(std::vector<MadeFolder> &made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ::unlinkat(it->parent.fd(), it->name.constData(), AT_REMOVEDIR);
    made.clear();
}

// Opens the real folder an item goes back to from "/", one component at a time and never through
// a link, making the missing ones on the way; refuses to make any when the nearest existing one is
// on another disk than the item: its own disk is then not there (not mounted), and the folders
// would be made on the wrong one.
Destination openDestination(const QString &realFolder, quint64 device)
{
    Destination destination;
    destination.folder = FileHandle(::open("/", Config::folderFlags));
    for (const QByteArray &component : QFile::encodeName(realFolder).split('/')) {
        if (component.isEmpty())
            continue;
        FileHandle next(::openat(destination.folder.fd(), component.constData(), Config::folderFlags));
        if (!next.isOpen() && errno == ENOENT) {
            const auto here = NoFollowPath::fileIdentity(destination.folder);
            if (destination.made.empty() && (!here || here->device != device)) {
                destination.problem = PutBackProblem::failed(
                    L(u"원래 있던 디스크를 찾을 수 없습니다"_s, u"the disk it was on is not there"_s));
                return destination;
            }
            if (::mkdirat(destination.folder.fd(), component.constData(), 0777) != 0) {
                destination.problem = PutBackProblem::failed(errnoText(errno));
                return destination;
            }
            next = FileHandle(::openat(destination.folder.fd(), component.constData(), Config::folderFlags));
            if (next.isOpen())
                destination.made.push_back({std::move(destination.folder), component});
        }
        if (!next.isOpen()) {
            const auto entry = NoFollowPath::fileIdentity(destination.folder, component);
            destination.problem = PutBackProblem::failed(entry && entry->type == S_IFLNK
                    ? linkInPlace()
                    : L(u"원래 폴더가 폴더가 아닙니다"_s, u"its folder is not a folder"_s));
            return destination;
        }
        destination.folder = std::move(next);
    }
    return destination;
}

// Whether two identities name one file: a move keeps its device, inode and type, not always its times.
bool sameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.device == b.device && a.inode == b.inode && a.type == b.type;
}

// A name no other program uses, for an entry set aside in a Trash folder.
QByteArray asideName()
{
    return ".pluvo-putback-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// Moves back into the Trash what arrived at `original` in place of the item (someone swapped it
// in under the item's name while it moved): under that name again, or under a name of its own
// when the name is taken by now. Says what became of it.
PutBackProblem returnIntruder(const OpenTrash &trash, const QByteArray &name, const Destination &destination,
    const QByteArray &original, const QString &path)
{
    const int folder = destination.folder.fd();
    if (::renameat2(folder, original.constData(), trash.files.fd(), name.constData(), RENAME_NOREPLACE) == 0
        || ::renameat2(folder, original.constData(), trash.files.fd(), asideName().constData(), RENAME_NOREPLACE) == 0)
        return PutBackProblem::failed(
            L(u"옮기는 사이에 휴지통에서 다른 항목이 그 이름을 차지해, 그 항목은 휴지통으로 되돌렸습니다"_s,
                u"something else took its name in the Trash while it moved; that went back into the Trash"_s));
    const QString error = errnoText(errno);
    return PutBackProblem::failed(L(u"옮기는 사이에 휴지통에서 다른 항목이 그 이름을 차지했고, 그 항목이 "_s + path
            + u"에 남았습니다 ("_s + error + u')',
        u"something else took its name in the Trash while it moved and is now at "_s + path + u" ("_s + error + u')'));
}

// Removes the info file that was read and compared, and nothing put under its name since: the
// file is first renamed to a name of our own in the same folder, checked there and only then
// unlinked; anything else goes back under the name it had.
void removeInfo(const FileHandle &folder, const QByteArray &infoName, const FileIdentity &read)
{
    const QByteArray aside = asideName();
    if (::renameat2(folder.fd(), infoName.constData(), folder.fd(), aside.constData(), RENAME_NOREPLACE) != 0)
        return;
    const std::optional<FileIdentity> moved = NoFollowPath::fileIdentity(folder, aside);
    if (moved && sameFile(*moved, read))
        ::unlinkat(folder.fd(), aside.constData(), 0);
    else
        ::renameat2(folder.fd(), aside.constData(), folder.fd(), infoName.constData(), RENAME_NOREPLACE);
}

std::optional<PutBackProblem> putBackOne(const Scope &scope, const JournalEntry &entry, bool placesOnly)
{
    if (!entry.placement)
        return PutBackProblem::placeUnknown();
    const TrashPlacement &placement = *entry.placement;
    // Only an older journal may go by places alone: one of today's without the identities is not
    // the one we wrote, or not whole.
    if (!placesOnly && (!placement.item || !placement.info))
        return PutBackProblem::refused(
            L(u"삭제 기록에 옮긴 항목의 신원이 없습니다"_s, u"the journal does not record which item was moved"_s));
    QString realFolder;
    if (auto refused = refusedPlace(scope, entry, realFolder))
        return refused;

    auto opened = openTrash(parentOf(parentOf(placement.path)));
    if (auto *problem = std::get_if<PutBackProblem>(&opened))
        return *problem;
    const OpenTrash &trash = std::get<OpenTrash>(opened);
    const QByteArray name = QFile::encodeName(lastComponent(placement.path));
    const QByteArray infoName = name + ".trashinfo";

    // The item and its info file must still be the ones the removal left: after the Trash was
    // emptied their names may hold something else.
    const std::optional<FileIdentity> item = NoFollowPath::fileIdentity(trash.files, name);
    // Only a regular file is opened: opening a device can have effects of its own.
    const std::optional<FileIdentity> infoEntry = NoFollowPath::fileIdentity(trash.info, infoName);
    if (!item || !infoEntry || infoEntry->type != S_IFREG)
        return PutBackProblem::notInTrash();
    const FileHandle info(
        ::openat(trash.info.fd(), infoName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const std::optional<FileIdentity> infoIdentity = NoFollowPath::fileIdentity(info);
    if (!item || !infoIdentity || (placement.item && placement.item != item)
        || (placement.info && placement.info != infoIdentity))
        return PutBackProblem::notInTrash();
    const std::optional<QByteArray> infoText = BoundedFile::read(info, Config::maxInfoBytes);
    if (!infoText || recordedPath(*infoText) != entry.path)
        return PutBackProblem::notInTrash();

    Destination destination = openDestination(realFolder, item->device);
    if (destination.problem) {
        removeMade(destination.made);
        return destination.problem;
    }
    const QByteArray original = QFile::encodeName(lastComponent(entry.path));
    if (NoFollowPath::fileIdentity(destination.folder, original)) {
        removeMade(destination.made);
        return PutBackProblem::placeTaken();
    }
    if (::renameat2(trash.files.fd(), name.constData(), destination.folder.fd(), original.constData(), RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        removeMade(destination.made);
        if (error == EEXIST)
            return PutBackProblem::placeTaken();
        if (error == ENOENT)
            return PutBackProblem::notInTrash();
        return PutBackProblem::failed(errnoText(error));
    }
    // The name was checked before the move, but whoever can write the Trash may have put something
    // else under it since: what arrived must be the item checked.
    const std::optional<FileIdentity> arrived = NoFollowPath::fileIdentity(destination.folder, original);
    if (!arrived || !sameFile(*arrived, *item)) {
        const PutBackProblem problem = returnIntruder(trash, name, destination, original, entry.path);
        removeMade(destination.made);
        return problem;
    }
    // Back in place; an info file left behind would show a ghost in the Trash.
    removeInfo(trash.info, infoName, *infoIdentity);
    return std::nullopt;
}

struct Lock {
    FileHandle file;
    std::optional<PutBackReport::Case> refusal;
    QString detail;
};

// Held for the whole put back, so that the window and the command line cannot put back the same
// removals at once; released when the handle closes. Waits a little for another put back, never
// without end.
Lock lockFolder(const QString &folder)
{
    const QString path = folder + u"/.lock"_s;
    Lock lock {FileHandle(::open(QFile::encodeName(path).constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600)),
        std::nullopt, {}};
    // No journal folder: nothing to lock, and nothing to put back either.
    if (!lock.file.isOpen() && errno == ENOENT)
        return lock;
    struct stat info {
    };
    if (!lock.file.isOpen() || ::fstat(lock.file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        lock.refusal = PutBackReport::Case::refused;
        lock.detail = L(path + u"이 일반 파일이 아니어서 잠글 수 없습니다"_s,
            path + u" is not a regular file; it cannot serve as the lock"_s);
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + Config::lockWait;
    while (::flock(lock.file.fd(), LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            lock.refusal = PutBackReport::Case::busy;
            return lock;
        }
        std::this_thread::sleep_for(Config::lockPoll);
    }
    return lock;
}

PutBackReport refusal(PutBackReport::Case kind, const QString &detail)
{
    PutBackReport report;
    report.kind = kind;
    report.detail = detail;
    return report;
}

} // namespace

PutBackReport removal(const PluvoEnvironment::Paths &paths, const QString &file, const QDateTime &now)
{
    const QString folder = parentOf(file);
    if (const auto distrust = RemovalJournal::distrust(folder, paths.home))
        return refusal(PutBackReport::Case::refused, *distrust);
    const Lock lock = lockFolder(folder);
    if (lock.refusal)
        return refusal(*lock.refusal, lock.detail);
    const JournalReading reading = RemovalJournal::read(file);
    if (!reading.removal)
        return {};
    const JournaledRemoval &journal = *reading.removal;
    PutBackReport report {.kind = PutBackReport::Case::done, .journal = file, .removedAt = journal.removedAt};
    if (journal.undoneAt) {
        report.kind = PutBackReport::Case::alreadyDone;
        return report;
    }
    const Scope scope {.paths = paths,
        .safety = SafetyGuard(paths.home, paths.root),
        .trash = FreedesktopTrash(FreedesktopTrash::homeTrashOf(paths.home))};
    // Last moved first, the reverse of the removal, so an item moved into the Trash after the
    // folder around it comes back after that folder.
    for (auto it = journal.items.crbegin(); it != journal.items.crend(); ++it) {
        if (journal.placesOnly && it->placement)
            report.placesOnly = true;
        if (const std::optional<PutBackProblem> problem = putBackOne(scope, *it, journal.placesOnly))
            report.notPutBack.insert(it->path, *problem);
        else
            report.putBack.append(it->path);
    }
    RemovalJournal::markUndone(journal, now);
    return report;
}

PutBackReport lastRemoval(const PluvoEnvironment::Paths &paths, const QDateTime &now)
{
    const QString folder = RemovalJournal::folderOf(paths.home);
    if (const auto distrust = RemovalJournal::distrust(folder, paths.home))
        return refusal(PutBackReport::Case::refused, *distrust);
    const RemovalJournal::Listing listing = RemovalJournal::list(folder);
    PutBackReport report;
    if (!listing.removals.isEmpty())
        report = removal(paths, listing.removals.first().file, now);
    report.skipped = listing.skipped;
    return report;
}

QCoro::Task<PutBackReport> run(PluvoEnvironment::Paths paths, QString file)
{
    const auto work = [paths, file] { return removal(paths, file, QDateTime::currentDateTimeUtc()); };
    co_return co_await QtConcurrent::run(work);
}

} // namespace PutBack
