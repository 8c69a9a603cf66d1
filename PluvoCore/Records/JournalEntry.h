#pragma once

#include "Records/TrashPlacement.h"

#include <QString>

#include <optional>

/// One item a removal moved to the Trash: where it was, and where in the Trash it went.
struct JournalEntry {
    QString path; ///< the original path
    std::optional<TrashPlacement> placement; ///< nothing when the trasher could not tell (Finder)

    friend bool operator==(const JournalEntry &, const JournalEntry &) = default;
};
