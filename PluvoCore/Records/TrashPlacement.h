#pragma once

#include "Records/FileIdentity.h"

#include <QString>

#include <optional>

/// Where one item went in the Trash: what putting it back needs.
struct TrashPlacement {
    QString path; ///< the item inside the Trash's files folder
    QString infoPath; ///< the info file that records where it came from and when
    /// The item and its info file as the move left them; nothing in journals that predate them.
    std::optional<FileIdentity> item;
    std::optional<FileIdentity> info;

    friend bool operator==(const TrashPlacement &, const TrashPlacement &) = default;
};
