#pragma once

#include "Leftovers/LaunchdJob.h"
#include "Records/LeftoverReason.h"

/// Why the finder attributes an item to an application, told from what it decided on: the
/// item's name, its location and its launchd job.
namespace LeftoverReasons {

/// Why an item is the application's own: the first of its name's keys that the application owns
/// (its bundle identifier, a nested bundle's, a group, or one of those behind a team prefix),
/// else an identifier only its launchd job names, else a program of the job inside the bundle.
/// Nothing when none of these holds.
std::optional<LeftoverReason> own(
    const QString &name, const QString &location, const LaunchdJob &job, const AppIdentity &app);

/// The claim of `other` on the item: the first of its keys, read as `own` reads them, that `other` owns.
LeftoverReason sharedWith(
    const QString &name, const QString &location, const LaunchdJob &job, const AppIdentity &other);

/// The application's name, or its name with the updater suffix, that `name` matches.
LeftoverReason nameMatch(const QString &name, const AppIdentity &app);

} // namespace LeftoverReasons
