#pragma once

#include <QList>
#include <QSet>
#include <QString>

/// The bundle identifiers of the running applications: every process whose executable lies
/// directly in some "X.app/Contents/MacOS/", identified by "X.app/Contents/Info.plist".
QSet<QString> runningBundleIDs();

/// The process ids of the running applications whose bundle identifier is `bundleID`.
QList<qint64> processesOf(const QString &bundleID);
