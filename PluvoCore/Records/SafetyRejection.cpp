/*
 * Maps each safety rejection to a fixed text that does not follow a renamed enumerator.
 */
#include "Records/SafetyRejection.h"

QString rejectionName(SafetyRejection rejection)
{
    switch (rejection) {
    case SafetyRejection::outsideAllowedRoots:
        return QStringLiteral("outsideAllowedRoots");
    case SafetyRejection::isLocationItself:
        return QStringLiteral("isLocationItself");
    case SafetyRejection::symlinkEscapes:
        return QStringLiteral("symlinkEscapes");
    case SafetyRejection::protectedPath:
        return QStringLiteral("protectedPath");
    case SafetyRejection::systemApp:
        return QStringLiteral("systemApp");
    case SafetyRejection::diskImage:
        return QStringLiteral("diskImage");
    }
    // Only a value outside the enum gets here, which is undefined behaviour; a new rejection needs
    // its own case above.
    Q_UNREACHABLE();
}
