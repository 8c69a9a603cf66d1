#pragma once

#include "Discovery/SignatureReading.h"
#include "Records/AppIdentity.h"
#include "System/SystemRoot.h"

#include <QList>
#include <QStringList>

#include <optional>

/// Turns application folders and bundle paths into identities: the apps offered for removal, every
/// app that may own files in the Library folders, and the identity of one bundle. Stateless; it
/// only reads the file system and may run on any thread.
namespace AppCatalog {

/// "/Applications", "/Applications/Utilities", "/System/Applications",
/// "/System/Applications/Utilities" under the system root, then "Applications" in `home`.
QStringList defaultAppDirs(const SystemRoot &root, const QString &home);

/// The ".app" bundles directly in `appDirs` (folders under "/System/" and bundles resolving
/// there left out, and the one with `excludingBundleID`), one per resolved path, sorted by name.
QList<AppIdentity> installed(const QStringList &appDirs, const QString &excludingBundleID,
    const SignatureReading &reader, const SystemRoot &root);

/// Every app that can own leftovers: the bundles in `appDirs` and one folder below them, and the
/// bundles of `elsewhere` that lie neither on another volume, in a trash nor inside a bundle.
/// In no defined order.
QList<AppIdentity> owners(
    const QStringList &appDirs, const QStringList &elsewhere, const SignatureReading &reader, const SystemRoot &root);

/// The answers of `installed` and `owners` from one reading of the folders.
struct Listing {
    QList<AppIdentity> installed;
    QList<AppIdentity> owners;
    /// The folders searched that are there but could not be listed (no permission, a loop of
    /// links), in the order searched: the bundles they hold are unknown, not absent.
    QStringList unreadable;

    friend bool operator==(const Listing &, const Listing &) = default;
};

/// `installed` and `owners` together, each bundle read once however many of the two name it.
Listing listing(const QStringList &appDirs, const QString &excludingBundleID, const QStringList &elsewhere,
    const SignatureReading &reader, const SystemRoot &root);

/// The identity of the bundle at `path` after symbolic links are resolved; nothing when it has no
/// readable Info.plist with a non-empty "CFBundleIdentifier".
std::optional<AppIdentity> identity(const QString &path, const SignatureReading &reader);

} // namespace AppCatalog
