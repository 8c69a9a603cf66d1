#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

/// Every entry below a folder with what it holds: a file's content hash, a link's target, or a
/// marker for a folder. Two snapshots are equal when nothing below the folder changed.
namespace TreeSnapshot {

QMap<QString, QByteArray> take(const QString &folder);
/// One snapshot of several folders together.
QMap<QString, QByteArray> take(const QStringList &folders);
/// The snapshot of one entry alone (the same value `take` records for it).
QByteArray entry(const QString &path);

/// What cannot be accounted for between two snapshots of one folder: entries of `before` that are
/// neither unchanged in `after` nor unchanged below the new place of a moved item (`moved`:
/// original path → where it is now), and entries of `after` that `before` did not have.
QStringList unexplained(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after,
    const QMap<QString, QString> &moved);

} // namespace TreeSnapshot
