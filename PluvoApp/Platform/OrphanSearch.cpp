/*
 * Finds leftover files that belong to no known application, measures them and turns the user's
 * choice into a removal plan. knownApps supplies the identities that find searches against, the
 * groups from find feed sizes, and plan combines both results with the unticked and excluded
 * paths. The functions keep no state between calls; find and sizes do their disk work on a worker
 * thread.
 */
#include "Platform/OrphanSearch.h"

#include "Leftovers/DiskSize.h"
#include "Leftovers/OrphanFinder.h"
#include "Model/LeftoverOwners.h"
#include "Model/PlanVetting.h"
#include "Platform/ProtectedApps.h"
#include "Platform/TrashedApps.h"
#include "Removal/LeftBehind.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace OrphanSearch {

// Applications lying in the Trash count as known too, so their files are not taken for orphans.
QList<AppIdentity> knownApps(const AppListModel &model, const QString &home)
{
    QList<AppIdentity> listed;
    for (const AppRow &row : model.rows())
        listed.append(row.app);
    return otherApps(model.ownerApps(), listed + TrashedApps::read(home), QString());
}

QCoro::Task<QList<OrphanGroup>> find(PluvoEnvironment::Paths paths, bool canReadContainers, QList<AppIdentity> known)
{
    const QStringList protectedIDs = ProtectedApps::read(ProtectedApps::fileOf(paths.home)).bundleIDs;
    // Captures copies, so the worker shares no data with the caller while it runs.
    const auto search = [paths, known, protectedIDs, canReadContainers] {
        const LeftoverFinder finder {.home = paths.home,
            .systemLibrary = PluvoEnvironment::systemLibrary(paths.root),
            .canReadContainers = canReadContainers};
        const LibrarySnapshot snapshot(finder, known);
        const OrphanFinder::Exclusions exclusions {
            .protectedIDs = QSet<QString>(protectedIDs.cbegin(), protectedIDs.cend())};
        return OrphanFinder::find(snapshot, SafetyGuard(paths.home, paths.root), exclusions);
    };
    co_return co_await QtConcurrent::run(search);
}

QCoro::Task<QMap<QString, qint64>> sizes(QList<OrphanGroup> groups)
{
    QStringList paths;
    for (const OrphanGroup &group : groups) {
        for (const OrphanItem &item : group.items)
            paths.append(item.url);
    }
    const auto walk = [paths] { return DiskSize::allocatedBytes(paths); };
    // The sizes are matched to the paths by position, so the list must not be reordered in
    // between. A missing entry counts as 0.
    const QList<qint64> measured = co_await QtConcurrent::run(walk);
    QMap<QString, qint64> result;
    for (qsizetype i = 0; i < paths.size(); ++i)
        result.insert(paths.at(i), measured.value(i));
    co_return result;
}

// For a group with items of 100 and 50 bytes, the second unticked, the plan gains one path and 100
// bytes, and the second item is recorded as left behind.
RemovalPlan plan(const QList<OrphanGroup> &groups, const QMap<QString, qint64> &sizes, const QSet<QString> &unticked,
    const QStringList &excluded)
{
    RemovalPlan plan;
    for (const OrphanGroup &group : groups) {
        QStringList paths;
        QList<LeftBehindItem> left;
        for (const OrphanItem &item : group.items) {
            // Tested before the tick, so an item that is both excluded and unticked is reported as
            // excluded.
            if (PlanVetting::isExcluded(item.url, excluded)) {
                left.append({.path = item.url, .reason = LeftBehindItem::Reason::excluded, .sharedWith = {}});
                continue;
            }
            if (unticked.contains(item.url)) {
                left.append({.path = item.url, .reason = LeftBehindItem::Reason::unticked, .sharedWith = {}});
                continue;
            }
            paths.append(item.url);
            plan.sizes.insert(item.url, sizes.value(item.url, 0));
            plan.bytes += sizes.value(item.url, 0);
        }
        // A group with nothing to remove is dropped whole, including its record of items left
        // behind.
        if (paths.isEmpty())
            continue;
        // The identifier is all a group offers here, so it serves as the name too.
        const AppIdentity app {.bundleID = group.identifier, .name = group.identifier};
        plan.pathCount += paths.size();
        plan.appNames.append(group.identifier);
        plan.requests.append(RemovalRequest {.app = app, .paths = paths});
        if (!left.isEmpty())
            plan.leftOut.insert(LeftBehind::keyOf(app), left);
    }
    return plan;
}

} // namespace OrphanSearch
