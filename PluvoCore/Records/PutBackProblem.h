#pragma once

#include <QString>

/// Why one item of a removal was left where it is instead of being put back.
struct PutBackProblem {
    enum class Case { notInTrash, placeTaken, placeUnknown, refused, failed };

    Case kind = Case::notInTrash;
    QString detail; ///< for `refused` why the journal is not followed, for `failed` the system's message

    static PutBackProblem notInTrash() { return {Case::notInTrash, {}}; }
    /// Something is at the original path again.
    static PutBackProblem placeTaken() { return {Case::placeTaken, {}}; }
    /// The trasher (Finder) did not say where in the Trash the item went.
    static PutBackProblem placeUnknown() { return {Case::placeUnknown, {}}; }
    /// The journal names a place this program would never have taken from or trashed to.
    static PutBackProblem refused(const QString &why) { return {Case::refused, why}; }
    static PutBackProblem failed(const QString &why) { return {Case::failed, why}; }

    friend bool operator==(const PutBackProblem &, const PutBackProblem &) = default;
};
