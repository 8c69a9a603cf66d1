#pragma once

#include "Records/TrashItem.h"
#include "Records/TrashOutcome.h"

#include <QCoroTask>
#include <QList>
#include <QMap>

/// Moves items to the Trash: the one seam between the remover and the platform.
class Trashing
{
public:
    virtual ~Trashing() = default;

    /// Moves a batch, one outcome per given item keyed by its path; never throws.
    virtual QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const = 0;
};
