#pragma once

#include <QString>
#include <QStringList>

/// The words of the app list: an application's state, the summary of the unused ones, and what
/// an empty list says.
namespace ListWording {

QString running();
QString inBackground();
/// "2 apps not used for 6+ months".
QString unusedHeadline(qint64 apps);
/// The empty list under the unused filter.
QString noUnusedApps();
/// The empty list of a search.
QString noMatches();

/// The state word of a protected app, and why its check box does not take a pick.
QString protectedApp();
QString protectedReason();
/// Said when a protected app was dropped or named for removal.
QString protectedNotPicked(const QString &name);
/// Under the unused summary: how many of the `all` unused apps are protected and left out by
/// "Select all".
QString protectedLeftOut(qint64 left, qint64 all);
/// What "Select all" does, for assistive technology: with protected apps, how many it picks.
QString selectAllDescription(qint64 pickable, qint64 all);
/// The row's command that protects the app, or stops protecting it.
QString protectAction(bool isProtected);
/// Said once an app is protected, or no longer.
QString protectionChanged(const QString &name, bool isProtected);
/// Said when an app without a bundle identifier is to be protected: there is nothing to keep.
QString cannotProtect(const QString &name);

/// Said once "Quit" has asked the app's processes to quit: how many were asked, or that none of
/// the current user's was found.
QString quitOutcome(const QString &name, int asked);

/// Said when application folders could not be read: the apps in them are missing from the list.
QString unreadableFolders(const QStringList &folders);
/// Said instead of leftovers of removed apps while application folders cannot be read: an app
/// there is unknown, not gone.
QString cannotTellGone(const QStringList &folders);

} // namespace ListWording
