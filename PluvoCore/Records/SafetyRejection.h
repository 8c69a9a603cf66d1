#pragma once

#include <QString>

/// Why the safety rules refuse a path.
enum class SafetyRejection {
    outsideAllowedRoots,
    isLocationItself,
    symlinkEscapes,
    protectedPath,
    systemApp,
    diskImage,
};

/// The case name, as tools reading our JSON see it ("outsideAllowedRoots", ...).
QString rejectionName(SafetyRejection rejection);
