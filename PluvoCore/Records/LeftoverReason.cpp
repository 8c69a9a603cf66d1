#include "Records/LeftoverReason.h"

QString reasonRuleName(LeftoverReason::Rule rule)
{
    switch (rule) {
    case LeftoverReason::Rule::bundleIdentifier:
        return QStringLiteral("bundleIdentifier");
    case LeftoverReason::Rule::nestedBundleIdentifier:
        return QStringLiteral("nestedBundleIdentifier");
    case LeftoverReason::Rule::applicationGroup:
        return QStringLiteral("applicationGroup");
    case LeftoverReason::Rule::teamPrefixed:
        return QStringLiteral("teamPrefixed");
    case LeftoverReason::Rule::launchdJob:
        return QStringLiteral("launchdJob");
    case LeftoverReason::Rule::nameMatch:
        return QStringLiteral("nameMatch");
    case LeftoverReason::Rule::sharedWith:
        return QStringLiteral("sharedWith");
    }
    Q_UNREACHABLE();
}
