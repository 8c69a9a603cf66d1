#pragma once

#include <QString>

/// The state words of an application in the list.
namespace ListWording {

QString running();
QString inBackground();

} // namespace ListWording
