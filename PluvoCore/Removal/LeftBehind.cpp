/*
 * Works in two steps around a removal. While the plan is made, the row's scan is compared with the
 * paths taken, giving each item left out a reason and marking taken items that may stay listed.
 * After the run, those notes are held against the report, so that only what the outcome bears out
 * is kept. The two steps meet through the app's key, under which the plan must have stored the
 * notes for the second step to find them.
 */
#include "Removal/LeftBehind.h"

#include "Leftovers/LeftoverFinder.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace LeftBehind {

namespace {

using Reason = LeftBehindItem::Reason;

// A launchd job property list: a file directly in a LaunchAgents or LaunchDaemons folder.
bool isJob(const QString &path)
{
    // The second section from the end is the parent folder's name: "/Library/LaunchAgents/a.plist"
    // gives "LaunchAgents". Only that name is compared, so a plist one folder deeper does not
    // count.
    const QString folder = path.section(u'/', -2, -2);
    return path.endsWith(u".plist"_s) && LeftoverFinder::launchdLocations().contains(folder);
}

} // namespace

QString keyOf(const AppIdentity &app)
{
    return app.url.isEmpty() ? app.bundleID : app.url;
}

QList<LeftBehindItem> outOf(const AppRow &row, const QStringList &taken, const QStringList &excluded)
{
    const QSet<QString> takenSet(taken.cbegin(), taken.cend());
    QList<LeftBehindItem> items;
    // Without a scan only the loop over `taken` below can add items.
    if (row.scan) {
        for (const Leftover &item : row.scan->items) {
            if (takenSet.contains(item.url))
                continue;
            // The first match decides: a shared item that is also excluded is reported as shared.
            // An item matching no case gets no entry.
            if (item.kind.kind == LeftoverKind::Case::systemArea)
                items.append({.path = item.url, .reason = Reason::needsAdministrator, .sharedWith = {}});
            else if (item.kind.kind == LeftoverKind::Case::shared)
                items.append({.path = item.url, .reason = Reason::shared, .sharedWith = item.kind.sharedWith});
            else if (excluded.contains(item.url))
                items.append({.path = item.url, .reason = Reason::excluded, .sharedWith = {}});
            else if (row.unchecked.contains(item.url))
                items.append({.path = item.url, .reason = Reason::unticked, .sharedWith = {}});
        }
        for (const RelatedLeftover &item : row.scan->related) {
            if (takenSet.contains(item.url))
                continue;
            const Reason reason = excluded.contains(item.url) ? Reason::excluded : Reason::relatedNotChosen;
            items.append({.path = item.url, .reason = reason, .sharedWith = {}});
        }
    }
    // Once moved, the system settings may go on listing them until the Trash is emptied: the jobs,
    // and the bundle of an app whose login items or agents were running.
    for (const QString &path : taken) {
        if (isJob(path) || (path == row.app.url && row.isActiveInBackground))
            items.append({.path = path, .reason = Reason::stillListed, .sharedWith = {}});
    }
    return items;
}

QMap<QString, QList<LeftBehindItem>> of(const RemovalPlan &plan, const RemovalReport &report)
{
    const QSet<QString> trashed(report.trashed.cbegin(), report.trashed.cend());
    QMap<QString, QList<LeftBehindItem>> result;
    for (const RemovalRequest &request : plan.requests) {
        // One moved path is enough; a request of which nothing moved gets no entry, whatever its
        // plan left out.
        const bool moved = std::any_of(
            request.paths.cbegin(), request.paths.cend(), [&](const QString &path) { return trashed.contains(path); });
        if (!moved)
            continue;
        const QString key = keyOf(request.app);
        const QList<LeftBehindItem> leftOut = plan.leftOut.value(key);
        QList<LeftBehindItem> items;
        QSet<QString> told;
        const auto add = [&](const LeftBehindItem &item) {
            // The first reason added for a path wins, so the order of the three loops below
            // matters.
            if (told.contains(item.path))
                return;
            told.insert(item.path);
            items.append(item);
        };
        // What was left out stayed unless another app's request moved it.
        for (const LeftBehindItem &item : leftOut) {
            if (item.reason != Reason::stillListed && !trashed.contains(item.path))
                add(item);
        }
        for (const QString &path : request.paths) {
            // Other kinds of skip, such as a running app, add nothing here, nor do paths whose
            // move failed.
            const auto skip = report.skipped.constFind(path);
            if (skip == report.skipped.cend())
                continue;
            if (skip->kind == SkipReason::Case::rejected)
                add({.path = path, .reason = Reason::keptBySafetyRule, .sharedWith = {}});
            else if (skip->kind == SkipReason::Case::excluded)
                add({.path = path, .reason = Reason::excluded, .sharedWith = {}});
        }
        for (const LeftBehindItem &item : leftOut) {
            // The plan noted these before anything moved, so the note holds only for a path that
            // did reach the Trash.
            if (item.reason == Reason::stillListed && trashed.contains(item.path))
                add(item);
        }
        if (!items.isEmpty())
            result.insert(key, items);
    }
    return result;
}

} // namespace LeftBehind
