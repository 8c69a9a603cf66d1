#pragma once

#include "Records/AppIdentity.h"
#include "Records/SkipReason.h"

#include <QMap>

/// What happened to every path of a removal.
struct RemovalReport {
    QStringList trashed; ///< in the order they were moved
    QMap<QString, QString> failed;
    QMap<QString, SkipReason> skipped;
    QList<AppIdentity> removedApps;

    friend bool operator==(const RemovalReport &, const RemovalReport &) = default;
};
