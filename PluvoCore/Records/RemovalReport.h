#pragma once

#include "Records/AppIdentity.h"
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

    friend bool operator==(const RemovalReport &, const RemovalReport &) = default;
};
