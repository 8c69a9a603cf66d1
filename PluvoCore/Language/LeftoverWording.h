#pragma once

#include "Records/LeftoverKind.h"
#include "Records/LeftoverReason.h"

/// How found items are grouped and explained to the user, by kind.
namespace LeftoverWording {

QString appGroupTitle();
QString exactGroupTitle();
QString nameMatchGroupTitle();
QString nameMatchNote();
QString leftInPlaceTitle();
/// Why an item of kind `systemArea` or `shared` stays where it is.
QString leftInPlaceNote(const LeftoverKind &kind);
QString permissionNotice();
QString relatedGroupTitle();
/// The line under the related group's title: these items are likely the app's, not certainly.
QString relatedNote();
/// The few words beside a related item that name the rule which tied it to the app.
QString relatedRuleNote(LeftoverReason::Rule rule);
/// Why the item was found, with the key it matched on: "Bundle identifier: com.example.app".
QString reason(const LeftoverReason &reason);

} // namespace LeftoverWording
