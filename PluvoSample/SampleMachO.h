#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <optional>

/// What a sample executable's embedded code signature records.
struct SampleSignature {
    QString identifier; ///< the code directory's identifier
    std::optional<QString> teamID; ///< written into the code directory when present
    QStringList appGroups; ///< written as `com.apple.security.application-groups` when not empty
    QVariantMap otherEntitlements; ///< further entitlement keys; an entitlements blob is written when either is set

    friend bool operator==(const SampleSignature &, const SampleSignature &) = default;
};

/// Small Mach-O executables for sample trees, with or without an embedded code signature.
namespace SampleMachO {

/// A thin 64-bit executable for the host's CPU without a code signature.
QByteArray unsignedExecutable();
/// A thin 64-bit executable for the host's CPU whose embedded signature records `signature`.
QByteArray signedExecutable(const SampleSignature &signature);

} // namespace SampleMachO
