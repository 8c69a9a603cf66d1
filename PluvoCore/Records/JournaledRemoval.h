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

    friend bool operator==(const JournaledRemoval &, const JournaledRemoval &) = default;
};
