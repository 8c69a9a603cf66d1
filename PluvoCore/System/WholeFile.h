#pragma once

#include <QByteArray>
#include <QString>

/// Writes a small file of our own whole or not at all: the bytes go to a temporary file beside it,
/// reach the disk, and only then take the file's name.
namespace WholeFile {

enum class Existing { keep, replace };

/// Writes `bytes` as `file`, whose folder must exist and not be a link. With `Existing::keep` a file already there is
/// never replaced and the write fails. False on any error, with at most nothing left behind.
bool write(const QString &file, const QByteArray &bytes, Existing existing);

} // namespace WholeFile
