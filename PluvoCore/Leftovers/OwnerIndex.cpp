/*
 * Maps each owned key to the list positions of its applications, then looks for the lowest
 * position that is not excluded.
 */
#include "Leftovers/OwnerIndex.h"

OwnerIndex::OwnerIndex(const QList<AppIdentity> &apps)
{
    for (qsizetype position = 0; position < apps.size(); ++position) {
        for (const QString &key : apps.at(position).ownedIdentities())
            m_owners[key].append(position);
    }
}

std::optional<qsizetype> OwnerIndex::firstOwner(const QStringList &keys, const QList<qsizetype> &excluded) const
{
    std::optional<qsizetype> first;
    for (const QString &key : keys) {
        const auto found = m_owners.constFind(key);
        if (found == m_owners.cend())
            continue;
        for (const qsizetype position : *found) {
            // Positions ascend within a key, so with 1 already found, a list of 2 and 5 is
            // abandoned at 2.
            if (first && position >= *first)
                break;
            if (!excluded.contains(position)) {
                first = position;
                break;
            }
        }
    }
    return first;
}
