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
        // Related items, offered unticked: likely the application's, never certain.
        identifierContinued, ///< the application's bundle identifier, continued or in another letter case
        sameMaker, ///< the maker prefix of the bundle identifier, when no other known application shares the maker
        sameTeam, ///< the signing team, in front of the item's name
        makerFolder, ///< the maker's word of the bundle identifier, as a folder's whole name
        nameContinued, ///< the application's name, continued or written without its spaces
    };

    Rule rule = Rule::bundleIdentifier;
    QString key;

    friend bool operator==(const LeftoverReason &, const LeftoverReason &) = default;
};

/// The rule's name, as tools reading our JSON see it ("bundleIdentifier", ...).
QString reasonRuleName(LeftoverReason::Rule rule);
