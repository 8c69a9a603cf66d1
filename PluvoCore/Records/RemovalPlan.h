#pragma once

#include "Records/LeftBehindItem.h"
#include "Records/RemovalRequest.h"

struct AppRow;

#include <QMap>

/// The confirmed content of one removal, as the confirmation sheet shows it.
struct RemovalPlan {
    QList<RemovalRequest> requests;
    QStringList appNames;
    qint64 pathCount = 0;
    qint64 bytes = 0;
    QMap<QString, qint64> sizes; ///< size of every path of the plan, 0 where unknown
    /// Resets the apps rather than removing them: only their own items, never a bundle.
    bool reset = false;
    /// What the plan knows of each app and leaves out, and what of what it takes may stay listed
    /// once moved, by the app's key (`LeftBehind::keyOf`): the result tells from it what stayed.
    QMap<QString, QList<LeftBehindItem>> leftOut;

    qint64 appCount() const { return requests.size(); }
    /// Whether some request moves its app's bundle; without one, only files move.
    bool movesAnApp() const;
    /// Whether some path is a user agent's property list (`isAgentFile`), whose job stops once it
    /// has moved.
    bool movesAJob() const;
    /// Whether `path` is a property list directly in a LaunchAgents folder.
    static bool isAgentFile(const QString &path);
    /// Adds the request of `row`'s app for `paths`, in their order, each with its size from the
    /// row; nothing when `paths` is empty.
    void add(const AppRow &row, const QStringList &paths);

    friend bool operator==(const RemovalPlan &, const RemovalPlan &) = default;
};
