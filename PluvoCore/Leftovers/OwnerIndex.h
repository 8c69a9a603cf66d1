#pragma once

#include "Records/AppIdentity.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

/// Which of a list of applications, first in list order, owns one of a set of identity keys.
/// Built once from the applications' owned keys, so that each question costs only a look-up per
/// key instead of a pass over every application.
class OwnerIndex final
{
public:
    explicit OwnerIndex(const QList<AppIdentity> &apps);

    /// The position of the first application whose owned keys meet `keys`.
    std::optional<qsizetype> firstOwner(const QStringList &keys) const;

private:
    QHash<QString, qsizetype> m_firstOwner; ///< key → position of the first application owning it
};
