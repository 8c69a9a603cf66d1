/*
 * Builds up a removal plan one app at a time and answers what kinds of items it would move,
 * judging by the paths alone.
 */
#include "Records/RemovalPlan.h"

#include "Records/AppRow.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void RemovalPlan::add(const AppRow &row, const QStringList &paths)
{
    // Without paths the app must not appear in the names or requests.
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

bool RemovalPlan::movesAJob() const
{
    return std::any_of(requests.cbegin(), requests.cend(), [](const RemovalRequest &request) {
        return std::any_of(request.paths.cbegin(), request.paths.cend(), &RemovalPlan::isAgentFile);
    });
}

bool RemovalPlan::isAgentFile(const QString &path)
{
    // Looks at the parent folder's name, so "/Library/LaunchAgents/a.plist" matches but a file in
    // a subfolder of it does not.
    return path.section(u'/', -2, -2) == u"LaunchAgents"_s && path.endsWith(u".plist"_s);
}
