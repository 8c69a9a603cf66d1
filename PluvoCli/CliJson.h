#pragma once

#include "Records/AppIdentity.h"
#include "Records/LeftoverKind.h"
#include "Records/RemovalReport.h"

#include <QJsonObject>

/// The JSON shapes other tools read; field names and values are part of the interface.
namespace CliJson {

/// path, bundleID, name, teamID (null when absent), appGroups, nestedBundleIDs.
QJsonObject identity(const AppIdentity &app);
/// "exact", "nameMatch", "systemArea" or "shared".
QString kindName(const LeftoverKind &kind);
/// "appRunning", "pluvoed", "appNotRemoved" or "rejected:<rule>".
QString skipName(const SkipReason &reason);
QJsonObject report(const RemovalReport &report);
/// The whole document on one line.
QString text(const QJsonObject &document);

} // namespace CliJson
