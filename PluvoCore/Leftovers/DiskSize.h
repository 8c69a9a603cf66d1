#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stop_token>

/// How much disk space a file or a folder tree occupies: the allocated size of its regular
/// files. Synchronous and blocking; callers run it off the GUI thread.
namespace DiskSize {

/// The allocated bytes of the regular files at `path`, hidden files and package insides
/// included, each directory entry once; symbolic links are never followed and count 0, folders
/// that cannot be listed are skipped, and a missing path gives 0. Folders are opened relative to
/// their parent, so a tree counts whole however deep it is. When `stop` is requested the walk
/// ends early and returns what it has counted so far.
qint64 allocatedBytes(const QString &path, std::stop_token stop = {});

/// `allocatedBytes` of each of `paths`, in that order, measured side by side in one walk that a
/// second thread joins when there is enough work for two.
QList<qint64> allocatedBytes(const QStringList &paths, std::stop_token stop = {});

/// Opens the folder `name` inside the open folder `folder` (or `AT_FDCWD` for a whole path) for
/// listing: a descriptor, or -1 with `errno` set.
using FolderOpener = int (*)(int folder, const char *name);

/// `allocatedBytes` with the way folders are opened replaced, so that a refusal can be staged.
QList<qint64> allocatedBytes(const QStringList &paths, std::stop_token stop, FolderOpener openFolder);

} // namespace DiskSize
