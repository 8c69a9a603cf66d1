#include "Platform/PluvoEnvironment.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/BackgroundActivity.h"
#include "Discovery/CodesignReader.h"
#include "Discovery/RunningApps.h"
#include "Leftovers/DiskSize.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/LibrarySnapshot.h"
#include "Platform/DirectTrasher.h"
#include "Platform/FinderTrasher.h"
#include "Platform/LastUsedReader.h"
#include "Platform/SpotlightApps.h"
#include "Removal/Remover.h"
#include "Removal/SafetyGuard.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PluvoEnvironment {

namespace {

namespace Config {
// Our own bundle, which the list never offers for removal.
const QString ownBundleID = u"com.brisolo.trellow.pluvo"_s;
} // namespace Config

QCoro::Task<QList<AppIdentity>> installedApps(Paths paths)
{
    const auto query = [paths] {
        return AppCatalog::installed(
            AppCatalog::defaultAppDirs(paths.root, paths.home), Config::ownBundleID, CodesignReader(), paths.root);
    };
    co_return co_await QtConcurrent::run(query);
}

QCoro::Task<QList<AppIdentity>> ownerApps(Paths paths)
{
    const auto query = [paths] {
        return AppCatalog::owners(
            AppCatalog::defaultAppDirs(paths.root, paths.home), SpotlightApps::find(), CodesignReader(), paths.root);
    };
    co_return co_await QtConcurrent::run(query);
}

QCoro::Task<QList<qint64>> measuredSizes(QStringList paths)
{
    const auto measure = [paths] { return DiskSize::allocatedBytes(paths); };
    co_return co_await QtConcurrent::run(measure);
}

// The process table stands in for the workspace's list of running applications; reading it is
// file-system work, so it stays off the GUI thread.
QCoro::Task<QSet<QString>> runningApps()
{
    co_return co_await QtConcurrent::run(&runningBundleIDs);
}

QCoro::Task<QSet<QString>> activeApps(QList<AppIdentity> apps, QStringList jobDirs)
{
    const auto query = [apps, jobDirs] {
        return BackgroundActivity::activeApps(apps, jobDirs, BackgroundActivity::runningExecutablePaths());
    };
    co_return co_await QtConcurrent::run(query);
}

std::shared_ptr<const Trashing> trasher(const Paths &paths)
{
    if (QFileInfo(paths.scriptRunner).isExecutable())
        return std::make_shared<const FinderTrasher>(paths.scriptRunner);
    return std::make_shared<const DirectTrasher>();
}

} // namespace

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
        return [snapshot](const AppIdentity &app) { return snapshot->scan(app); };
    };
}

std::unique_ptr<AppListModel> makeModel(const Paths &given, bool canReadContainers)
{
    Paths paths = given;
    paths.home = QDir::cleanPath(given.home);
    const SafetyGuard safety(paths.home, paths.root);
    const AppListModel::RunningQuery running = &runningApps;
    const Remover remover(trasher(paths), safety, running);
    const QStringList jobDirs = launchdJobDirs(paths.root, paths.home);

    return std::make_unique<AppListModel>(AppListModel::Services {
        .catalog = [paths] { return installedApps(paths); },
        .owners = [paths] { return ownerApps(paths); },
        .finder = finder(paths, canReadContainers),
        .sizer = &measuredSizes,
        .remover = [remover](QList<RemovalRequest> requests) { return remover.run(std::move(requests)); },
        .running = running,
        .identify = [](const QString &path) { return AppCatalog::identity(path, CodesignReader()); },
        .safety = [safety](const QString &path) { return safety.checkApp(path); },
        .lastUsed = &LastUsedReader::lastUsed,
        .backgroundActive = [jobDirs](QList<AppIdentity> apps) { return activeApps(std::move(apps), jobDirs); },
    });
}

QStringList launchdJobDirs(const SystemRoot &root, const QString &home)
{
    const QSet<QString> locations = LeftoverFinder::launchdLocations();
    QStringList names(locations.cbegin(), locations.cend());
    std::sort(names.begin(), names.end());
    QStringList folders;
    for (const QString &name : std::as_const(names)) {
        folders.append(systemLibrary(root) + u'/' + name);
        folders.append(home + u"/Library/"_s + name);
    }
    return folders;
}

} // namespace PluvoEnvironment
