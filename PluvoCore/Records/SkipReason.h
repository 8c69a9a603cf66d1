#pragma once

#include "Records/SafetyRejection.h"

/// Why the remover did not attempt a path.
struct SkipReason {
    enum class Case { rejected, appRunning, pluvoed, appNotRemoved, appProtected, excluded };

    Case kind = Case::pluvoed;
    SafetyRejection rejection = SafetyRejection::outsideAllowedRoots; ///< meaningful only for `rejected`

    static SkipReason rejected(SafetyRejection why) { return {Case::rejected, why}; }
    static SkipReason appRunning() { return {Case::appRunning, {}}; }
    static SkipReason pluvoed() { return {Case::pluvoed, {}}; }
    static SkipReason appNotRemoved() { return {Case::appNotRemoved, {}}; }
    /// The app was protected after the plan was made.
    static SkipReason appProtected() { return {Case::appProtected, {}}; }
    /// The item is one never to offer again, or lies inside one.
    static SkipReason excluded() { return {Case::excluded, {}}; }

    // Compares `rejection` for every kind, so the other factories all leave it at `{}`, the zero
    // value `outsideAllowedRoots`.
    friend bool operator==(const SkipReason &, const SkipReason &) = default;
};
