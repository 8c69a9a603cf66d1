#include "Removal/LeftBehind.h"

#include "Leftovers/LeftoverFinder.h"
#include "Model/PlanVetting.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace LeftBehind {

namespace {

using Reason = LeftBehindItem::Reason;

// A launchd job property list: a file directly in a LaunchAgents or LaunchDaemons folder.
bool isJob(const QString &path)
{
    const QString folder = path.section(u'/', -2, -2);
    return path.endsWith(u".plist"_s) && LeftoverFinder::launchdLocations().contains(folder);
}

QList<LeftBehindItem> itemsOf(const RemovalRequest &request, const AppRow *row, const RemovalReport &report,
    const QSet<QString> &trashed, const QStringList &excluded)
{
    QList<LeftBehindItem> items;
    QSet<QString> told;
    const auto add = [&](const QString &path, Reason reason, const QString &sharedWith = {}) {
        if (told.contains(path))
            return;
        told.insert(path);
        items.append({.path = path, .reason = reason, .sharedWith = sharedWith});
    };
    if (row && row->scan) {
        for (const Leftover &item : row->scan->items) {
            if (trashed.contains(item.url))
                continue;
            if (item.kind.kind == LeftoverKind::Case::systemArea)
                add(item.url, Reason::needsAdministrator);
            else if (item.kind.kind == LeftoverKind::Case::shared)
                add(item.url, Reason::shared, item.kind.sharedWith);
            else if (PlanVetting::isExcluded(item.url, excluded))
                add(item.url, Reason::excluded);
            else if (row->unchecked.contains(item.url))
                add(item.url, Reason::unticked);
        }
        for (const RelatedLeftover &item : row->scan->related) {
            if (trashed.contains(item.url))
                continue;
            if (PlanVetting::isExcluded(item.url, excluded))
                add(item.url, Reason::excluded);
            else if (!row->ticked.contains(item.url))
                add(item.url, Reason::relatedNotChosen);
        }
    }
    for (const QString &path : request.paths) {
        const auto skip = report.skipped.constFind(path);
        if (skip == report.skipped.cend())
            continue;
        if (skip->kind == SkipReason::Case::rejected)
            add(path, Reason::keptBySafetyRule);
        else if (skip->kind == SkipReason::Case::excluded)
            add(path, Reason::excluded);
    }
    // Moved, yet the system settings may go on listing them until the Trash is emptied: the jobs,
    // and the bundle of an app whose login items or agents were running.
    for (const QString &path : request.paths) {
        if (!trashed.contains(path))
            continue;
        if (isJob(path) || (path == request.app.url && row && row->isActiveInBackground))
            add(path, Reason::stillListed);
    }
    return items;
}

} // namespace

QMap<QString, QList<LeftBehindItem>> of(const QList<RemovalRequest> &requests, const QList<AppRow> &rows,
    const RemovalReport &report, const QStringList &excluded)
{
    const QSet<QString> trashed(report.trashed.cbegin(), report.trashed.cend());
    QMap<QString, QList<LeftBehindItem>> result;
    for (const RemovalRequest &request : requests) {
        const bool moved = std::any_of(
            request.paths.cbegin(), request.paths.cend(), [&](const QString &path) { return trashed.contains(path); });
        if (!moved)
            continue;
        const auto row = std::find_if(
            rows.cbegin(), rows.cend(), [&](const AppRow &candidate) { return candidate.id() == request.app.url; });
        QList<LeftBehindItem> items = itemsOf(request, row == rows.cend() ? nullptr : &*row, report, trashed, excluded);
        if (!items.isEmpty())
            result.insert(request.app.url, items);
    }
    return result;
}

} // namespace LeftBehind
