#pragma once

#include <QSet>
#include <QString>

/// The bundle identifiers of the running applications: every process whose executable lies
/// directly in some "X.app/Contents/MacOS/", identified by "X.app/Contents/Info.plist".
QSet<QString> runningBundleIDs();
