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

    /// The position of the first application whose owned keys meet `keys`, passing over the
    /// applications at the `excluded` positions.
    std::optional<qsizetype> firstOwner(const QStringList &keys, const QList<qsizetype> &excluded = {}) const;

private:
    QHash<QString, QList<qsizetype>> m_owners; ///< key → positions of the applications owning it, ascending
};
