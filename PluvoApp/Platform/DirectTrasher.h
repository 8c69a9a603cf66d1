#pragma once

#include "Platform/FreedesktopTrash.h"
#include "Removal/Trashing.h"

/// Moves items to the Trash ourselves, with our freedesktop Trash writer, which records where
/// each item came from so it can be put back and tells the caller where it went.
class DirectTrasher final : public Trashing
{
public:
    /// `homeTrash`: the user's own Trash folder (see FreedesktopTrash::homeTrashOf).
    explicit DirectTrasher(QString homeTrash);

    const FreedesktopTrash &writer() const { return m_trash; }

    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override;

private:
    FreedesktopTrash m_trash;
};
