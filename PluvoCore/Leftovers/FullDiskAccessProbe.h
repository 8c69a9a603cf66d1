#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// Whether the process may read the folders macOS guards behind Full Disk Access, found by
/// trying to list a few of them and telling a refusal apart from a folder that is not there.
namespace FullDiskAccessProbe {

enum class Status { granted, denied, unknown };

/// Lists the folder at a path: 0 on success, else the `errno` of the failure.
using Listing = std::function<int(const QString &path)>;

/// The probed folders, relative to the home folder, in the order they are tried.
const QStringList &relativeProbes();
/// `relativeProbes()` placed in `home`, in the same order.
QStringList defaultProbes(const QString &home);

/// Lists a folder of the real file system to its end: 0, or the `errno` of the failure.
int listFolder(const QString &path);

/// `granted` at the first folder that lists, `denied` at the first that fails for any reason
/// but its absence, `unknown` when there is nothing to probe or every folder is absent.
Status status(const QStringList &probes, const Listing &listing = listFolder);

} // namespace FullDiskAccessProbe
