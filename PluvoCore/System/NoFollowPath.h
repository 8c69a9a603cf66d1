#pragma once

#include "Records/TrashItem.h"
#include "System/FileHandle.h"

#include <QString>

#include <optional>

/// Opening folders without following links, so that a folder checked once can be found again and
/// told apart from a link or another folder put in its place.
namespace NoFollowPath {

/// Opens the folder at an absolute path one component at a time from "/", refusing any
/// component that is a link or not a folder. Closed (with errno set) on failure. The handle
/// serves as the folder of *at() calls and for fstat, not for reading.
FileHandle openFolder(const QString &realPath);

/// The identity of an open file.
std::optional<FolderIdentity> identity(const FileHandle &handle);

/// The item at `path`, pinned to its folder `realFolder` (the folder's real path, no links) as
/// it is now; nothing when that folder cannot be opened that way.
std::optional<TrashItem> pin(const QString &path, const QString &realFolder);

} // namespace NoFollowPath
