#pragma once

#include "Records/LeftoverKind.h"
#include "Records/LeftoverReason.h"
#include "Records/RelatedLeftover.h"

#include <QList>

/// One item found outside an application's bundle that belongs to it.
struct Leftover {
    QString url;
    LeftoverKind kind;
    LeftoverReason reason; ///< the rule that found it, shown to explain why it is listed

    QString id() const { return url; }
    bool isSelectable() const { return kind.isSelectable(); }

    friend bool operator==(const Leftover &, const Leftover &) = default;
};

/// The result of one leftover search.
struct LeftoverScan {
    QList<Leftover> items; ///< in the order the finder produced them
    bool skippedForPermission = false;
    /// Likely the application's too, by looser rules; kept apart from `items`, in Library order.
    QList<RelatedLeftover> related;

    friend bool operator==(const LeftoverScan &, const LeftoverScan &) = default;
};
