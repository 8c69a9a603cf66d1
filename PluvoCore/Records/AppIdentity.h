#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/// One application bundle as read from disk: where it is and who it is.
struct AppIdentity {
    QString url; ///< path text of the `.app` bundle, symbolic links resolved
    QString bundleID;
    QString name;
    std::optional<QString> teamID;
    QStringList appGroups;
    QStringList nestedBundleIDs;

    QString id() const { return url; }
    /// The keys that mark the application's files: its bundle id, nested ids and groups.
    QSet<QString> ownedIdentities() const;

    friend bool operator==(const AppIdentity &, const AppIdentity &) = default;
};
