#pragma once

#include <QStringList>

#include <optional>

/// The two facts a code signature supplies: the signing team and the application groups.
struct Signature {
    std::optional<QString> teamID;
    QStringList appGroups; ///< in entitlement order, duplicates kept

    /// The result whenever the signature cannot be read.
    static Signature none() { return {}; }

    friend bool operator==(const Signature &, const Signature &) = default;
};
