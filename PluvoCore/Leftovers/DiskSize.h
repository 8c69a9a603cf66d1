#pragma once

#include <QString>

#include <stop_token>

/// How much disk space a file or a folder tree occupies: the allocated size of its regular
/// files. Synchronous and blocking; callers run it off the GUI thread.
namespace DiskSize {

/// The allocated bytes of the regular files at `path`, hidden files and package insides
/// included, each directory entry once; symbolic links are never followed and count 0, folders
/// that cannot be listed are skipped, and a missing path gives 0. When `stop` is requested the
/// walk ends early and returns what it has counted so far.
qint64 allocatedBytes(const QString &path, std::stop_token stop = {});

/// Opens a folder for listing: a descriptor, or -1 with `errno` set.
using FolderOpener = int (*)(const char *path);

/// `allocatedBytes` with the way folders are opened replaced, so that a refusal can be staged.
qint64 allocatedBytes(const QString &path, std::stop_token stop, FolderOpener openFolder);

} // namespace DiskSize
