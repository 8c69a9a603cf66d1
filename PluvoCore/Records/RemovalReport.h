#pragma once

#include "Records/AppIdentity.h"
#include "Records/LeftBehindItem.h"
#include "Records/SkipReason.h"
#include "Records/TrashPlacement.h"

#include <QMap>

/// What happened to every path of a removal.
struct RemovalReport {
    QStringList trashed; ///< in the order they were moved
    QMap<QString, QString> failed;
    QMap<QString, SkipReason> skipped;
    QList<AppIdentity> removedApps;
    /// Where each trashed item went, for the items whose trasher could tell (put back reads it).
    QMap<QString, TrashPlacement> placements;
    /// The executables of the removed apps' helper processes asked to end before their bundles moved.
    QStringList endedHelpers;
    /// The moved property lists of the user's launch agents whose running job was stopped.
    QStringList stoppedJobs;
    /// What of each app (by bundle path) is still on disk after the removal, and why.
    QMap<QString, QList<LeftBehindItem>> leftBehind;

    friend bool operator==(const RemovalReport &, const RemovalReport &) = default;
};
