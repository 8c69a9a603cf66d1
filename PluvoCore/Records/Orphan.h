#pragma once

#include "Records/LeftoverReason.h"

#include <QList>

/// One item that no known application claims, named by an identifier of an app that is gone.
struct OrphanItem {
    QString url;
    LeftoverReason
        reason; ///< how its name carries the identifier: the identifier itself, behind a team prefix, or as a group

    friend bool operator==(const OrphanItem &, const OrphanItem &) = default;
};

/// The orphans that most likely belong to one removed app.
struct OrphanGroup {
    QString identifier; ///< the longest identifier the items' names share, without team prefix
    QList<OrphanItem> items;

    friend bool operator==(const OrphanGroup &, const OrphanGroup &) = default;
};
