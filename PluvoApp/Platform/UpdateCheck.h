#pragma once

#include <QString>

/// How one update check ended, for the message that tells the user.
struct UpdateCheck {
    enum class Case {
        upToDate,
        available, ///< `version` can be downloaded from `page`
        unreachable, ///< the feed could not be fetched; `detail` says why
        malformed, ///< the feed was fetched but holds no readable release
        timedOut,
        refused, ///< the feed or a redirect goes to an address we never fetch; `detail` is that address
    };

    Case kind = Case::upToDate;
    QString current; ///< our own version
    QString version; ///< the newest release's version as shown to people
    QString page; ///< the newest release's web page; empty when none can be opened
    QString detail;

    friend bool operator==(const UpdateCheck &, const UpdateCheck &) = default;
};
