#pragma once

#include "Records/FileIdentity.h"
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

/// What the open file is now (see FileIdentity).
std::optional<FileIdentity> fileIdentity(const FileHandle &file);

/// What the entry `name` of an open folder is now, a link itself rather than where it leads.
std::optional<FileIdentity> fileIdentity(const FileHandle &folder, const QByteArray &name);

/// The item at `path`, pinned to its folder `realFolder` (the folder's real path, no links) as
/// it is now; nothing when that folder cannot be opened that way.
std::optional<TrashItem> pin(const QString &path, const QString &realFolder);

} // namespace NoFollowPath
