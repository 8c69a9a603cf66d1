#pragma once

#include "Records/LeftoverKind.h"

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

} // namespace LeftoverWording
