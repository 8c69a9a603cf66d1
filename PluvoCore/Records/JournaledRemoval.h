#pragma once

#include "Records/JournalEntry.h"

#include <QDateTime>
#include <QList>

/// A removal as its journal on disk records it: what went where, and whether it was put back.
struct JournaledRemoval {
    QString file; ///< the journal's own path, which names the removal
    QDateTime removedAt; ///< UTC
    std::optional<QDateTime> undoneAt; ///< UTC; set once the removal was put back
    QList<JournalEntry> items; ///< in the order they were moved
    /// Written before identities were recorded: its items can be checked by their places alone.
    /// A journal of today's format never is, whatever its items lack.
    bool placesOnly = false;

    friend bool operator==(const JournaledRemoval &, const JournaledRemoval &) = default;
};
