#pragma once

#include <QString>

/// One item of a removed app that is still on disk after the removal, and why.
struct LeftBehindItem {
    enum class Reason {
        needsAdministrator, ///< in the system Library
        shared, ///< another app uses it too (`sharedWith`)
        unticked, ///< the user unticked it
        relatedNotChosen, ///< a related item the user did not tick
        excluded, ///< the user asked never to be offered it again
        keptBySafetyRule, ///< a safety rule kept it
        stillListed, ///< moved, yet may still be listed among the login and background items
    };

    QString path;
    Reason reason = Reason::unticked;
    QString sharedWith; ///< the other app's name; empty unless `shared`

    friend bool operator==(const LeftBehindItem &, const LeftBehindItem &) = default;
};
