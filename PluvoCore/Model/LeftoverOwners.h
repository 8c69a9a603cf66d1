#pragma once

#include "Records/AppIdentity.h"

#include <QList>

/// The other applications a leftover search compares against: the owners followed by the listed
/// applications, one per path (a later entry replaces an earlier one, so a listed identity wins
/// over an owner's), without the one at `appId`. With an empty `appId` these are all the known
/// applications, which one Library reading serves.
QList<AppIdentity> otherApps(const QList<AppIdentity> &owners, const QList<AppIdentity> &listed, const QString &appId);
