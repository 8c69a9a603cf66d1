#pragma once

#include "Records/AppIdentity.h"

/// What to move to the Trash for one application: the bundle first when ticked, then leftovers.
struct RemovalRequest {
    AppIdentity app;
    QStringList paths;

    friend bool operator==(const RemovalRequest &, const RemovalRequest &) = default;
};
