#pragma once

#include "Leftovers/FullDiskAccessProbe.h"

#include <QCoroTask>

/// The Full Disk Access probe of a home folder, run off the GUI thread: listing the probed
/// folders can take a while, and the window asks at start-up and whenever it becomes active.
namespace AccessProbe {

/// `listing` is called on a pool thread.
QCoro::Task<FullDiskAccessProbe::Status> status(
    QString home, FullDiskAccessProbe::Listing listing = FullDiskAccessProbe::listFolder);

} // namespace AccessProbe
