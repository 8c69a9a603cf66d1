#pragma once

#include "Removal/Trashing.h"

/// Moves items to the Trash with the file manager's own operation (the freedesktop Trash on
/// Linux, which records where each item came from so it can be put back).
class DirectTrasher final : public Trashing
{
public:
    QCoro::Task<QMap<QString, TrashOutcome>> trash(QStringList paths) const override;
};
