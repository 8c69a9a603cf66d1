#pragma once

#include "Records/PutBackProblem.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

/// What putting a removal back did: every item of its journal ends up in `putBack` or `notPutBack`.
struct PutBackReport {
    enum class Case {
        done, ///< this call tried every item
        alreadyDone, ///< the removal had been put back before; nothing was touched
        noRemoval, ///< no journal could be read; nothing was touched
        busy, ///< another put back of the same removals held the lock; nothing was touched
        refused, ///< the journals are not to be followed (`detail` says why); nothing was touched
    };

    Case kind = Case::noRemoval;
    QString journal; ///< the journal's path; empty for `noRemoval`
    QDateTime removedAt;
    QStringList putBack; ///< original paths, in the order they were put back
    QMap<QString, PutBackProblem> notPutBack;
    /// The journal predates recorded identities: items were checked by their places alone.
    bool placesOnly = false;
    QString detail; ///< why, for `refused`
    QMap<QString, QString> skipped; ///< journals passed over while looking for the last one, with why

    friend bool operator==(const PutBackReport &, const PutBackReport &) = default;
};
