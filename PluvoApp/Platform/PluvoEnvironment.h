#pragma once

#include "Model/AppListModel.h"
#include "Platform/FinderTrasher.h"
#include "System/SystemRoot.h"

#include <QStringList>

#include <memory>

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

/// "/Library" under the system root.
QString systemLibrary(const SystemRoot &root);

/// The leftover search for the user of `paths`, for the model and for `replaceFinder`.
AppListModel::LeftoverFinding finder(const Paths &paths, bool canReadContainers);

/// A list model with every service wired, not yet loaded.
std::unique_ptr<AppListModel> makeModel(const Paths &paths, bool canReadContainers);

/// The launchd job folders to inspect for background activity: for each launchd location in
/// text order, the system Library's then the user Library's.
QStringList launchdJobDirs(const SystemRoot &root, const QString &home);

} // namespace PluvoEnvironment
