#pragma once

#include <QCoroTask>
#include <QString>

/// The polite quit of a running application: the terminate signal to each of its processes,
/// which the application may handle, delay or refuse.
namespace AppTermination {

/// Asks every running process of the application with this bundle identifier to quit. Reads the
/// process table off the GUI thread; returns how many processes were asked.
QCoro::Task<int> terminate(QString bundleID);

} // namespace AppTermination
