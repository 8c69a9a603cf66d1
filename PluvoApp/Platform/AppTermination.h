#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

/// The polite quit of a running application: the terminate signal to each of its processes,
/// which the application may handle, delay or refuse.
namespace AppTermination {

/// Asks every running process of the application with this bundle identifier that is the current
/// user's and runs from under `places` to quit (`runningBundleIDs`). Each process is held by a
/// descriptor and judged again through it before the signal, so that an id reused in between is
/// never signalled. Reads the process table off the GUI thread; returns how many were asked.
QCoro::Task<int> terminate(QString bundleID, QStringList places);

} // namespace AppTermination
