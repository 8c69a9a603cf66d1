#pragma once

#include "Records/TrashPlacement.h"

#include <QString>

#include <optional>

/// The result of trying to move one item to the Trash.
struct TrashOutcome {
    enum class Case { trashed, failed };

    Case kind = Case::trashed;
    QString reason; ///< why the move failed; empty when trashed
    std::optional<TrashPlacement> placement; ///< where it went, when the trasher knows

    static TrashOutcome trashed() { return {Case::trashed, {}, std::nullopt}; }
    static TrashOutcome trashed(const TrashPlacement &where) { return {Case::trashed, {}, where}; }
    static TrashOutcome failed(const QString &why) { return {Case::failed, why, std::nullopt}; }

    friend bool operator==(const TrashOutcome &, const TrashOutcome &) = default;
};
