#pragma once

#include <QString>

/// The icons of the demo window's sample apps: a rounded square in a colour of the app's own
/// with the first letter of its name, written as ".icns", so that the list reads them as it reads
/// a real bundle's icon. Needs a running GUI application (it draws text).
namespace DemoIcon {

/// Draws the icon of the app named `appName` and writes it to `path`; false when it could not be
/// written.
bool write(const QString &path, const QString &appName);

} // namespace DemoIcon
