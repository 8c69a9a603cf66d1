#pragma once

#include <QString>

/// The state words of an application in the list.
namespace ListWording {

QString running();
QString inBackground();

/// The state word of a protected app, and why its check box does not take a pick.
QString protectedApp();
QString protectedReason();
/// Said when a protected app was dropped or named for removal.
QString protectedNotPicked(const QString &name);
/// The row's command that protects the app, or stops protecting it.
QString protectAction(bool isProtected);
/// Said when an app without a bundle identifier is to be protected: there is nothing to keep.
QString cannotProtect(const QString &name);

} // namespace ListWording
