#pragma once

#include <QString>

/// Which rule made the finder attribute an item to an application, and the key it matched on.
struct LeftoverReason {
    enum class Rule {
        bundleIdentifier, ///< the key is the application's bundle identifier
        nestedBundleIdentifier, ///< the identifier of a bundle inside the application
        applicationGroup, ///< one of the application's groups
        teamPrefixed, ///< one of those three, which the item's name carries behind a team prefix
        launchdJob, ///< an identifier the item's launchd job is associated with, or a program it starts inside the
                    ///< bundle
        nameMatch, ///< the application's name (or its name and the updater suffix) the item is named by
        sharedWith, ///< the key by which another application claims the item too
    };

    Rule rule = Rule::bundleIdentifier;
    QString key;

    friend bool operator==(const LeftoverReason &, const LeftoverReason &) = default;
};

/// The rule's name, as tools reading our JSON see it ("bundleIdentifier", ...).
QString reasonRuleName(LeftoverReason::Rule rule);
