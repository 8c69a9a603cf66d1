#pragma once

#include "Records/AppIdentity.h"
#include "Records/Leftover.h"

#include <QSet>
#include <QStringList>

/// Finds the files an application leaves behind in the direct children of a fixed list of
/// Library folders, and classifies each. An immutable value that may run on any thread; it only
/// lists folders and reads launchd property lists.
struct LeftoverFinder {
    QString home; ///< the user's home folder; the user Library is its child "Library"
    QString systemLibrary; ///< the system Library folder ("/Library" under the system root)
    bool canReadContainers = false;

    /// The searched folders of the user Library, in result order; also the safety guard's allowed roots.
    static const QStringList &userLocations();
    /// The searched folders of the system Library, in result order.
    static const QStringList &systemLocations();
    static const QSet<QString> &containerLocations();
    static const QSet<QString> &nameMatchLocations();
    /// The locations that hold launchd job property lists: "LaunchAgents" and "LaunchDaemons".
    static const QSet<QString> &launchdLocations();
    /// File-name suffixes removed to reach an identifier; the first that matches wins.
    static const QStringList &exactSuffixes();
    /// Suffixes of the folders an updater framework leaves beside the application's own.
    static const QStringList &updaterSuffixes();
    /// The one location where the application's name plus `updaterCacheSuffix()` also matches.
    static QString updaterCacheLocation();
    static QString updaterCacheSuffix();

    /// The items that belong to `app`; `others` holds every other known application, never `app`.
    /// Reads the Library afresh; a `LibrarySnapshot` answers many scans from one reading.
    LeftoverScan scan(const AppIdentity &app, const QList<AppIdentity> &others) const;

    friend bool operator==(const LeftoverFinder &, const LeftoverFinder &) = default;
};
