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
/// Why the item was found, with the key it matched on: "Bundle identifier: com.example.app".
QString reason(const LeftoverReason &reason);

} // namespace LeftoverWording
