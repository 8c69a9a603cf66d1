#pragma once

#include "Records/TrashOutcome.h"

#include <QCoroTask>
#include <QMap>
#include <QStringList>

/// Moves items to the Trash: the one seam between the remover and the platform.
class Trashing
{
public:
    virtual ~Trashing() = default;

    /// Moves a batch, one outcome per given path keyed by that very path; never throws.
    virtual QCoro::Task<QMap<QString, TrashOutcome>> trash(QStringList paths) const = 0;
};
