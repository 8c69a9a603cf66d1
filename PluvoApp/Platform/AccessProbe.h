#pragma once

#include "Leftovers/FullDiskAccessProbe.h"

#include <QCoroTask>

/// The Full Disk Access probe of a home folder, run off the GUI thread for a window that asks
/// again whenever it becomes active.
namespace AccessProbe {

QCoro::Task<FullDiskAccessProbe::Status> status(QString home);

} // namespace AccessProbe
