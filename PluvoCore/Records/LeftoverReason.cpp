/*
 * Turns each attribution rule into a fixed text, spelled out rather than derived from the
 * enumerator. Renaming an enumerator therefore need not change what tools read, while changing a
 * string does.
 */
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
    case LeftoverReason::Rule::identifierContinued:
        return QStringLiteral("identifierContinued");
    case LeftoverReason::Rule::sameMaker:
        return QStringLiteral("sameMaker");
    case LeftoverReason::Rule::sameTeam:
        return QStringLiteral("sameTeam");
    case LeftoverReason::Rule::makerFolder:
        return QStringLiteral("makerFolder");
    case LeftoverReason::Rule::nameContinued:
        return QStringLiteral("nameContinued");
    }
    // The switch has no default, so compilers that check enum coverage can warn about a rule added
    // without a name. Reaching this point is undefined behaviour, so a value cast from outside the
    // enum must not be passed in.
    Q_UNREACHABLE();
}
