#pragma once

#include "Records/AppIdentity.h"

#include <QSet>
#include <QStringList>

/// What a launchd job property list tells about the application it serves: the bundles it is
/// associated with and the programs it starts. Empty when the item is not a readable job.
struct LaunchdJob {
    QSet<QString> associatedBundleIDs; ///< "AssociatedBundleIdentifiers"
    QStringList programPaths; ///< "Program", then the first of "ProgramArguments"

    /// Whether a program path lies inside the application's bundle, compared as text.
    bool runs(const AppIdentity &app) const;

    friend bool operator==(const LaunchdJob &, const LaunchdJob &) = default;
};

/// The job at `path`, an item of the Library folder `location`; only ".plist" files in the
/// launchd locations are read.
LaunchdJob launchdJob(const QString &path, const QString &location);
