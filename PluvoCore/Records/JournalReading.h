#pragma once

#include "Records/JournaledRemoval.h"

#include <QString>

#include <optional>

/// A journal as read back from disk: the removal it records, or why the file is not taken as one.
struct JournalReading {
    std::optional<JournaledRemoval> removal;
    QString problem; ///< set exactly when `removal` is empty

    friend bool operator==(const JournalReading &, const JournalReading &) = default;
};
