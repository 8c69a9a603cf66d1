#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// The file writes shared by the sample builders; each creates the parent folders it needs.
namespace SampleFiles {

bool makeFolder(const QString &path);
bool writeFile(const QString &path, const QByteArray &contents);
/// A file of `bytes` bytes, written in full so that it really occupies disk space.
bool writeFilled(const QString &path, qint64 bytes);
bool makeExecutable(const QString &path);
bool makeSymlink(const QString &path, const QString &target);
/// The attribute macOS writes on a bundle when it is opened: seconds and nanoseconds since 1970,
/// each a little-endian 64-bit integer.
bool setLastUsed(const QString &path, const QDateTime &when);

} // namespace SampleFiles
