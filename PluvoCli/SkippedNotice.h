#pragma once

#include <QString>

/// Why a scan left some locations of the user's Library unchecked, said as it is: the containers
/// were left out on request, the Library (or a folder in it) is not a readable folder, or Full
/// Disk Access is off.
namespace SkippedNotice {

QString text(const QString &home, bool containersLeftOut);

} // namespace SkippedNotice
