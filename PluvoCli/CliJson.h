#pragma once

#include "Records/AppIdentity.h"
#include "Records/LeftoverKind.h"
#include "Records/LeftoverReason.h"
#include "Records/RemovalReport.h"

#include <QJsonObject>

/// The JSON shapes other tools read; field names and values are part of the interface.
namespace CliJson {

/// path, bundleID, name, teamID (null when absent), appGroups, nestedBundleIDs.
QJsonObject identity(const AppIdentity &app);
/// "exact", "nameMatch", "systemArea" or "shared".
QString kindName(const LeftoverKind &kind);
/// {"rule": "bundleIdentifier", "key": "com.example.app"}; the rule names are those of `reasonRuleName`.
QJsonObject reason(const LeftoverReason &reason);
/// "appRunning", "pluvoed", "appNotRemoved" or "rejected:<rule>".
QString skipName(const SkipReason &reason);
QJsonObject report(const RemovalReport &report);
/// The whole document on one line, as UTF-8.
QByteArray text(const QJsonObject &document);

} // namespace CliJson
