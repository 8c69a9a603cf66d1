#include "Records/RemovalPlan.h"

#include "Records/AppRow.h"

#include <algorithm>

void RemovalPlan::add(const AppRow &row, const QStringList &paths)
{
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

bool RemovalPlan::movesAnApp() const
{
    return std::any_of(requests.cbegin(), requests.cend(),
        [](const RemovalRequest &request) { return request.paths.contains(request.app.url); });
}
