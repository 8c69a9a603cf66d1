#pragma once

#include <QString>

/// Why one item of a removal was left where it is instead of being put back.
struct PutBackProblem {
    enum class Case { notInTrash, placeTaken, placeUnknown, failed };

    Case kind = Case::notInTrash;
    QString detail; ///< the system's message; meaningful only for `failed`

    static PutBackProblem notInTrash() { return {Case::notInTrash, {}}; }
    /// Something is at the original path again.
    static PutBackProblem placeTaken() { return {Case::placeTaken, {}}; }
    /// The trasher (Finder) did not say where in the Trash the item went.
    static PutBackProblem placeUnknown() { return {Case::placeUnknown, {}}; }
    static PutBackProblem failed(const QString &why) { return {Case::failed, why}; }

    friend bool operator==(const PutBackProblem &, const PutBackProblem &) = default;
};
