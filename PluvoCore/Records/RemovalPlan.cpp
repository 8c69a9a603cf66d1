/*
 * Builds up a removal plan one application at a time, keeping its totals in step with its
 * requests.
 */
#include "Records/RemovalPlan.h"

#include "Records/AppRow.h"

void RemovalPlan::add(const AppRow &row, const QStringList &paths)
{
    // Leaving early keeps an app with nothing to remove out of appNames and appCount.
    if (paths.isEmpty())
        return;
    for (const QString &path : paths) {
        const qint64 size = row.bytesOf(path);
        sizes.insert(path, size);
        bytes += size;
    }
    pathCount += paths.size();
    appNames.append(row.app.name);
    requests.append(RemovalRequest {.app = row.app, .paths = paths});
}
