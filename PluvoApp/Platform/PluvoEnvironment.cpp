#include "Platform/PluvoEnvironment.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/BackgroundActivity.h"
#include "Discovery/CodesignReader.h"
#include "Discovery/RunningApps.h"
#include "Language/Lang.h"
#include "Leftovers/DiskSize.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/LibrarySnapshot.h"
#include "Leftovers/RelatedClaims.h"
#include "Platform/DirectTrasher.h"
#include "Platform/Exclusions.h"
#include "Platform/FinderTrasher.h"
#include "Platform/LastUsedReader.h"
#include "Platform/OwnProcessEnding.h"
#include "Platform/ProtectedApps.h"
#include "Platform/RemovalJournal.h"
#include "Platform/SpotlightApps.h"
#include "Platform/TrashFolders.h"
#include "Platform/TrashedApps.h"
#include "Removal/Remover.h"
#include "Removal/SafetyGuard.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PluvoEnvironment {

namespace {

namespace Config {
// Our own bundle, which the list never offers for removal.
const QString ownBundleID = u"com.brisolo.trellow.pluvo"_s;
} // namespace Config

// The catalog and the owners of one load come from one reading of the application folders, so
// that each bundle is read once: the catalog call starts the reading and leaves it here, and the
// owners call that follows takes it. An owners call that finds nothing left reads on its own.
struct ListingHandOff {
    QMutex mutex;
    std::optional<QFuture<AppCatalog::Listing>> pending;
    QStringList unreadable; ///< of the last reading the catalog call finished
};

QCoro::Task<QList<AppIdentity>> installedApps(Paths paths, std::shared_ptr<ListingHandOff> handOff)
{
    const auto read = [paths] {
        return AppCatalog::listing(AppCatalog::defaultAppDirs(paths.root, paths.home), Config::ownBundleID,
            SpotlightApps::find(), CodesignReader(), paths.root);
    };
    const QFuture<AppCatalog::Listing> reading = QtConcurrent::run(read);
    {
        const QMutexLocker lock(&handOff->mutex);
        handOff->pending = reading;
    }
    const AppCatalog::Listing listing = co_await reading;
    {
        const QMutexLocker lock(&handOff->mutex);
        handOff->unreadable = listing.unreadable;
    }
    co_return QList<AppIdentity>(listing.installed);
}

QCoro::Task<QList<AppIdentity>> ownerApps(Paths paths, std::shared_ptr<ListingHandOff> handOff)
{
    std::optional<QFuture<AppCatalog::Listing>> taken;
    {
        const QMutexLocker lock(&handOff->mutex);
        // Taking and clearing are one step under the lock. A reading therefore serves one owners
        // call, and a later one cannot receive owners left from an earlier load.
        taken.swap(handOff->pending);
    }
    if (taken) {
        const AppCatalog::Listing listing = co_await *taken;
        co_return QList<AppIdentity>(listing.owners);
    }
    const auto query = [paths] {
        return AppCatalog::owners(
            AppCatalog::defaultAppDirs(paths.root, paths.home), SpotlightApps::find(), CodesignReader(), paths.root);
    };
    co_return co_await QtConcurrent::run(query);
}

// A walk ends early when the model drops it or when the window that owns the model closes.
QCoro::Task<QList<qint64>> measuredSizes(QStringList paths, std::stop_token walk, std::stop_token owner)
{
    const auto measure = [paths, walk, owner] {
        // The walk accepts a single stop token, so the two are joined into one. A callback on a
        // token that was already stopped runs in its constructor, so a walk dropped while it was
        // queued ends as well. `either` must be declared before the callbacks, which refer to it
        // and are destroyed first.
        std::stop_source either;
        const auto forward = [&either] { either.request_stop(); };
        const std::stop_callback byWalk(walk, forward);
        const std::stop_callback byOwner(owner, forward);
        return DiskSize::allocatedBytes(paths, either.get_token());
    };
    co_return co_await QtConcurrent::run(measure);
}

// The process table stands in for the workspace's list of running applications; reading it is
// file-system work, so it stays off the GUI thread.
QCoro::Task<QSet<QString>> runningApps(QStringList places)
{
    const auto query = [places] { return runningBundleIDs(places); };
    co_return co_await QtConcurrent::run(query);
}

QCoro::Task<QSet<QString>> activeApps(QList<AppIdentity> apps, QStringList jobDirs)
{
    const auto query = [apps, jobDirs] {
        return BackgroundActivity::activeApps(apps, jobDirs, BackgroundActivity::runningExecutablePaths());
    };
    co_return co_await QtConcurrent::run(query);
}

// Written off the GUI thread: the journal is flushed to the disk before the report is shown.
QCoro::Task<std::optional<QString>> journalRemoval(RemovalReport report, QString folder)
{
    // The closure owns copies of the report and the folder, and the time, in UTC, is taken when
    // the write begins.
    const auto write
        = [report, folder] { return RemovalJournal::write(folder, report, QDateTime::currentDateTimeUtc()); };
    co_return co_await QtConcurrent::run(write);
}

// The choice is made once, when the model is built; a script runner that appears later is not
// noticed until the next model.
std::shared_ptr<const Trashing> trasher(const Paths &paths)
{
    const DirectTrasher direct(FreedesktopTrash::homeTrashOf(paths.home));
    // A folder (or anything else) at the runner's path can never run a script.
    const QFileInfo runner(paths.scriptRunner);
    if (runner.isFile() && runner.isExecutable())
        return std::make_shared<const FinderTrasher>(paths.scriptRunner, direct);
    return std::make_shared<const DirectTrasher>(direct);
}

TrustedPaths refused(const QString &ko, const QString &en)
{
    return {.paths = std::nullopt, .error = L(ko, en)};
}

// The result is empty when the path does not exist, so two missing paths compare as equal. Callers
// must rule that out before they compare.
QString realPath(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// The checks go from existence to identity, and the first one that fails decides the message. The
// comparisons use resolved paths, so a link or a ".." cannot hide that two names mean the same
// folder.
TrustedPaths trustedPaths(const std::optional<QString> &root, const std::optional<QString> &home)
{
    const QFileInfo rootInfo(root.value_or(u"/"_s));
    if (!rootInfo.isDir())
        return refused(u"폴더가 없습니다: "_s + rootInfo.filePath() + u" (--root)"_s,
            u"no such folder: "_s + rootInfo.filePath() + u" (--root)"_s);
    const QString realRoot = realPath(rootInfo.absoluteFilePath());

    // Qt's home folder is "/" when HOME is unset or empty, which would hand the system Library to
    // the user's rules; only a home that was really given is used.
    const QString givenHome = home.value_or(qEnvironmentVariable("HOME"));
    // A home that was given but is empty is refused too; it does not fall back to HOME, which is
    // read only when no home was given.
    if (givenHome.isEmpty())
        return refused(u"홈 폴더를 알 수 없습니다 (HOME이 비어 있습니다). --home으로 지정하세요"_s,
            u"the home folder is unknown (HOME is empty or unset); give it with --home"_s);
    const QFileInfo homeInfo(givenHome);
    if (!homeInfo.isDir())
        return refused(
            u"폴더가 없습니다: "_s + givenHome + u" (--home)"_s, u"no such folder: "_s + givenHome + u" (--home)"_s);
    // Two forms of the home are used. The cleaned one, "/home/u" for "/home/u/", keeps its links
    // and is the one returned; the resolved one serves only the comparisons, where it reveals a
    // home that links to "/".
    const QString cleanHome = QDir::cleanPath(homeInfo.absoluteFilePath());
    const QString realHome = realPath(cleanHome);
    if (realHome == u"/")
        return refused(u"홈 폴더로 쓸 수 없습니다: "_s + givenHome + u" (시스템의 루트 폴더)"_s,
            u"refusing home folder "_s + givenHome + u": it is the root folder /"_s);
    // This matters when the root is not "/": with both root and home given as "/mnt/sys", the test
    // above passes and this one refuses.
    if (realHome == realRoot)
        return refused(u"홈 폴더로 쓸 수 없습니다: "_s + givenHome + u" (시스템 루트)"_s,
            u"refusing home folder "_s + givenHome + u": it is the system root"_s);
    const QString homeLibrary = realPath(cleanHome + u"/Library"_s);
    const SystemRoot trustedRoot(realRoot);
    // Both the Library under the given root and the machine's own are listed, so a home paired
    // with another root still cannot pass off the machine's Library as the user's.
    const QStringList systemLibraries {realPath(systemLibrary(trustedRoot)), realPath(u"/Library"_s)};
    // A home without a Library is accepted. Without the isEmpty test its empty path would match
    // that of a system Library that does not exist either, and the home would be refused.
    if (!homeLibrary.isEmpty() && systemLibraries.contains(homeLibrary))
        return refused(u"홈 폴더로 쓸 수 없습니다: "_s + givenHome + u" (Library가 시스템 Library입니다)"_s,
            u"refusing home folder "_s + givenHome + u": its Library is the system Library"_s);
    return {.paths = Paths {.root = trustedRoot, .home = cleanHome}, .error = {}};
}

RemovalSettings removalSettings(const QString &home)
{
    const ProtectedApps::Reading protectedApps = ProtectedApps::read(ProtectedApps::fileOf(home));
    if (!protectedApps.isUsable())
        return {.protectedIDs = {}, .excludedPaths = {}, .problem = protectedApps.problem};
    const Exclusions::Reading excluded = Exclusions::read(Exclusions::fileOf(home));
    if (!excluded.isUsable())
        return {.protectedIDs = {}, .excludedPaths = {}, .problem = excluded.problem};
    return {.protectedIDs = QSet<QString>(protectedApps.bundleIDs.cbegin(), protectedApps.bundleIDs.cend()),
        .excludedPaths = excluded.paths,
        .problem = {}};
}

QString systemLibrary(const SystemRoot &root)
{
    return root.path(u"/Library"_s);
}

AppListModel::LeftoverFinding finder(const Paths &paths, bool canReadContainers)
{
    const LeftoverFinder finder {
        .home = paths.home, .systemLibrary = systemLibrary(paths.root), .canReadContainers = canReadContainers};
    return [finder](const QList<AppIdentity> &known) -> AppListModel::LeftoverSearch {
        const auto snapshot = std::make_shared<const LibrarySnapshot>(finder, known);
        // Apps in the Trash take no part in the finder's rules, but what is theirs is no one else's.
        const auto related = std::make_shared<const RelatedClaims>(*snapshot, TrashedApps::read(finder.home));
        return [snapshot, related](const AppIdentity &app) {
            LeftoverScan scan = snapshot->scan(app);
            scan.related = related->of(app);
            return scan;
        };
    };
}

std::unique_ptr<AppListModel> makeModel(const Paths &given, bool canReadContainers, std::stop_token stop)
{
    Paths paths = given;
    paths.home = QDir::cleanPath(given.home);
    const SafetyGuard safety(paths.home, paths.root);
    const AppListModel::RunningQuery running = [places = processPlaces(paths)] { return runningApps(places); };
    // Read when a plan is made and again right before it runs: the two must read the same lists.
    const auto settings = [home = paths.home] { return removalSettings(home); };
    const Remover remover(trasher(paths), safety, running, std::make_shared<const OwnProcessEnding>(), settings);
    const QStringList jobDirs = launchdJobDirs(paths.root, paths.home);
    const QString journals = RemovalJournal::folderOf(paths.home);

    const auto handOff = std::make_shared<ListingHandOff>();

    return std::make_unique<AppListModel>(AppListModel::Services {
        .catalog = [paths, handOff] { return installedApps(paths, handOff); },
        .owners = [paths, handOff] { return ownerApps(paths, handOff); },
        .unreadableFolders =
            [handOff] {
                const QMutexLocker lock(&handOff->mutex);
                return handOff->unreadable;
            },
        .finder = finder(paths, canReadContainers),
        .sizer = [stop](QStringList sized,
                     std::stop_token walk) { return measuredSizes(std::move(sized), std::move(walk), stop); },
        .remover = [remover](QList<RemovalRequest> requests) { return remover.run(std::move(requests)); },
        .running = running,
        .identify = [](const QString &path) { return AppCatalog::identity(path, CodesignReader()); },
        // A link in the Trash would stand for the live app it points at.
        .safety = [safety, home = paths.home](const QString &path) -> std::optional<SafetyRejection> {
            if (TrashFolders::isFalseTrashItem(path, home))
                return SafetyRejection::symlinkEscapes;
            return safety.checkApp(path);
        },
        .lastUsed = &LastUsedReader::lastUsed,
        .backgroundActive = [jobDirs](QList<AppIdentity> apps) { return activeApps(std::move(apps), jobDirs); },
        .journal = [journals](RemovalReport report) { return journalRemoval(std::move(report), journals); },
        .settings = settings,
    });
}

QStringList processPlaces(const Paths &paths)
{
    const QString root = paths.root.root();
    if (root == u"/")
        return {root};
    // The process table names executables by their real paths.
    const QString home = QFileInfo(paths.home).canonicalFilePath();
    return {root, home.isEmpty() ? paths.home : home};
}

QStringList launchdJobDirs(const SystemRoot &root, const QString &home)
{
    const QSet<QString> locations = LeftoverFinder::launchdLocations();
    QStringList names(locations.cbegin(), locations.cend());
    // The order of a QSet can differ from run to run; sorting gives the same list each time.
    std::sort(names.begin(), names.end());
    QStringList folders;
    // Each name adds two folders, the one in the system Library first and then the one in the
    // home's Library.
    for (const QString &name : std::as_const(names)) {
        folders.append(systemLibrary(root) + u'/' + name);
        folders.append(home + u"/Library/"_s + name);
    }
    return folders;
}

} // namespace PluvoEnvironment
