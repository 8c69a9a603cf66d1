#pragma once

#include <QString>

/// The model's answer to bundles dropped on the window.
struct DropResult {
    enum class Case { added, rejected };

    Case kind = Case::added;
    int count = 0; ///< accepted bundles; meaningful for `added`
    QString message; ///< why nothing was accepted; meaningful for `rejected`

    static DropResult added(int count) { return {Case::added, count, {}}; }
    static DropResult rejected(const QString &message) { return {Case::rejected, 0, message}; }

    friend bool operator==(const DropResult &, const DropResult &) = default;
};
