#pragma once

#include "Records/LeftoverReason.h"

/// An item that is likely, but not certainly, an application's: found by one of the related
/// rules, shown apart from the found items and never ticked unless the user ticks it.
struct RelatedLeftover {
    QString url;
    LeftoverReason reason; ///< one of the related rules and the key it matched on

    QString id() const { return url; }

    friend bool operator==(const RelatedLeftover &, const RelatedLeftover &) = default;
};
