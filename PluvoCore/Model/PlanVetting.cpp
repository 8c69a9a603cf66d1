/*
 * Filters a removal plan against the current settings and rebuilds its totals from what survives.
 * Unusable settings end the work at once with an empty plan and a refusal; otherwise each path is
 * either kept or recorded with the reason it was dropped. A refusal can then be turned into a
 * report that fails each requested path.
 */
#include "Model/PlanVetting.h"

#include <algorithm>

namespace PlanVetting {

bool isExcluded(const QString &path, const QStringList &excluded)
{
    // The slash check stops sibling matches: item "/a/b" covers "/a/b/c" but not "/a/bc". Equality
    // is tested first, so a path that starts with the item is longer and the index is in range.
    return std::any_of(excluded.cbegin(), excluded.cend(),
        [&](const QString &item) { return path == item || (path.startsWith(item) && path.at(item.size()) == u'/'); });
}

VettedPlan vet(const RemovalPlan &plan, const RemovalSettings &settings)
{
    if (!settings.isUsable())
        return {.plan = {}, .dropped = {}, .refusal = settings.problem};
    VettedPlan vetted;
    // What the plan left out when it was made stays told, whatever vetting takes out besides.
    vetted.plan.leftOut = plan.leftOut;
    vetted.plan.reset = plan.reset;
    for (const RemovalRequest &request : plan.requests) {
        const bool isProtected
            = !request.app.bundleID.isEmpty() && settings.protectedIDs.contains(request.app.bundleID);
        // An app kept in place keeps what it left behind too, as when it is protected.
        const bool keepsApp
            = request.paths.contains(request.app.url) && isExcluded(request.app.url, settings.excludedPaths);
        QStringList kept;
        for (const QString &path : request.paths) {
            // Protection is tested first, so it is the reason told when a path is excluded as
            // well.
            if (isProtected)
                vetted.dropped.insert(path, SkipReason::appProtected());
            else if (keepsApp || isExcluded(path, settings.excludedPaths))
                vetted.dropped.insert(path, SkipReason::excluded());
            else
                kept.append(path);
        }
        // A request with nothing left adds no app name either, which keeps names and requests in
        // step.
        if (kept.isEmpty())
            continue;
        for (const QString &path : std::as_const(kept)) {
            const qint64 size = plan.sizes.value(path, 0);
            vetted.plan.sizes.insert(path, size);
            vetted.plan.bytes += size;
        }
        vetted.plan.pathCount += kept.size();
        vetted.plan.appNames.append(request.app.name);
        vetted.plan.requests.append(RemovalRequest {.app = request.app, .paths = kept});
    }
    return vetted;
}

RemovalReport refusedReport(const QList<RemovalRequest> &requests, const QString &refusal)
{
    RemovalReport report;
    for (const RemovalRequest &request : requests) {
        for (const QString &path : request.paths)
            report.failed.insert(path, refusal);
    }
    return report;
}

} // namespace PlanVetting
