#pragma once

#include "Model/AppListModel.h"
#include "Platform/FinderTrasher.h"
#include "System/SystemRoot.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>

/// Where the application is put together: the one place that wires the platform services to the
/// core and builds the list model.
namespace PluvoEnvironment {

/// Where the macOS-shaped file system and the user's home folder are.
struct Paths {
    SystemRoot root;
    QString home;
    /// The runner of Finder scripts; when it is missing items go to the Trash directly.
    QString scriptRunner = QString::fromUtf16(FinderTrasher::defaultScriptRunner);

    friend bool operator==(const Paths &, const Paths &) = default;
};

/// The root and home a session may run on, or the one-line reason why not.
struct TrustedPaths {
    std::optional<Paths> paths;
    QString error;

    friend bool operator==(const TrustedPaths &, const TrustedPaths &) = default;
};

/// Checks the folders a session is asked to run on, before anything is built: `root` (default
/// "/") must be a folder and is resolved once, every link in it, so that the "/System/" and
/// "/Volumes/" rules see the same text as the resolved paths of the apps; `home` (default $HOME)
/// must be a folder and may not be "/", the system root, or a folder whose Library is the system
/// Library, since its Library folders are what the safety rules let go. An unset or empty HOME is
/// refused rather than taken as "/".
TrustedPaths trustedPaths(const std::optional<QString> &root, const std::optional<QString> &home);

/// The person's removal settings as they are now: the protected apps and the items never to
/// offer, or the first of the two files that cannot be read, which refuses every removal.
RemovalSettings removalSettings(const QString &home);

/// "/Library" under the system root.
QString systemLibrary(const SystemRoot &root);

/// The leftover search for the user of `paths`, for the model and for `replaceFinder`.
AppListModel::LeftoverFinding finder(const Paths &paths, bool canReadContainers);

/// A list model with every service wired, not yet loaded. Its size walks end early once `stop`
/// is requested, so that whoever owns the model can end them with it.
std::unique_ptr<AppListModel> makeModel(const Paths &paths, bool canReadContainers, std::stop_token stop = {});

/// The launchd job folders to inspect for background activity: for each launchd location in
/// text order, the system Library's then the user Library's.
QStringList launchdJobDirs(const SystemRoot &root, const QString &home);

/// Where the running apps of this tree run from: its system root and its home folder. Processes
/// elsewhere (another tree's bundles) are not this tree's apps.
QStringList processPlaces(const Paths &paths);

} // namespace PluvoEnvironment
