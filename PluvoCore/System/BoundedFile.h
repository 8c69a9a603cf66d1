#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class FileHandle;

/// Reads small files that anyone may have placed: only regular files, never blocking, never more
/// than a fixed number of bytes.
namespace BoundedFile {

/// The whole contents of the regular file at `path` (links followed), or nothing when it is
/// missing, unreadable, not a regular file, or larger than `maxBytes`.
std::optional<QByteArray> read(const QString &path, qint64 maxBytes);

/// The same for a file already opened (non-blocking, read-only) by the caller, read from its start.
std::optional<QByteArray> read(const FileHandle &file, qint64 maxBytes);

} // namespace BoundedFile
