#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// The running applications: every process whose executable lies directly in some
/// "X.app/Contents/MacOS/", identified by "X.app/Contents/Info.plist". Only the current user's
/// processes count, and only executables under one of `places` (the system root and the home
/// folder of the tree shown; "/" takes every place): another user's process, or one of another
/// tree with the same identifier, is none of ours to show or to quit.
QSet<QString> runningBundleIDs(const QStringList &places = {QStringLiteral("/")});

/// The process ids of the running applications whose bundle identifier is `bundleID`.
QList<qint64> processesOf(const QString &bundleID, const QStringList &places);

/// Whether `process` is, at this moment, one of the running applications with `bundleID`.
bool isProcessOf(qint64 process, const QString &bundleID, const QStringList &places);
