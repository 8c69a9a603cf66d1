/*
 * Reads a launchd property list into the identifiers and program paths that tie it to an
 * application, and tests those paths against a bundle. An item outside the launchd locations,
 * without a ".plist" ending or that does not parse gives an empty job, for which runs() is false.
 */
#include "Leftovers/LaunchdJob.h"

#include "Leftovers/LeftoverFinder.h"
#include "System/PropertyList.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool LaunchdJob::runs(const AppIdentity &app) const
{
    // The slash keeps "/Applications/Foo.app" from claiming "/Applications/Foo.app2/tool".
    const QString inside = app.url + u'/';
    return std::any_of(
        programPaths.cbegin(), programPaths.cend(), [&](const QString &path) { return path.startsWith(inside); });
}

LaunchdJob launchdJob(const QString &path, const QString &location)
{
    if (!LeftoverFinder::launchdLocations().contains(location) || !path.endsWith(u".plist"))
        return {};
    const auto list = PropertyList::dictionaryFromFile(path);
    if (!list)
        return {};
    const PropertyNode root = list->root();
    LaunchdJob job;
    const auto associated = u"AssociatedBundleIdentifiers"_s;
    if (const auto single = root.string(associated))
        job.associatedBundleIDs.insert(*single);
    else if (const auto several = root.stringArray(associated))
        job.associatedBundleIDs = QSet<QString>(several->cbegin(), several->cend());
    if (const auto program = root.string(u"Program"_s))
        job.programPaths.append(*program);
    // Later entries are parameters, not programs, and an empty array has no first entry to take.
    if (const auto arguments = root.stringArray(u"ProgramArguments"_s); arguments && !arguments->isEmpty())
        job.programPaths.append(arguments->first());
    return job;
}
