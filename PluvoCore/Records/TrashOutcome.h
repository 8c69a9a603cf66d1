#pragma once

#include <QString>

/// The result of trying to move one item to the Trash.
struct TrashOutcome {
    enum class Case { trashed, failed };

    Case kind = Case::trashed;
    QString reason; ///< why the move failed; empty when trashed

    static TrashOutcome trashed() { return {Case::trashed, {}}; }
    static TrashOutcome failed(const QString &why) { return {Case::failed, why}; }

    friend bool operator==(const TrashOutcome &, const TrashOutcome &) = default;
};
