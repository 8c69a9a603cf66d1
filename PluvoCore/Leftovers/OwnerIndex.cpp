#include "Leftovers/OwnerIndex.h"

OwnerIndex::OwnerIndex(const QList<AppIdentity> &apps)
{
    // Walking backwards lets an earlier application overwrite a later one's claim on a key.
    for (qsizetype position = apps.size() - 1; position >= 0; --position) {
        for (const QString &key : apps.at(position).ownedIdentities())
            m_firstOwner.insert(key, position);
    }
}

std::optional<qsizetype> OwnerIndex::firstOwner(const QStringList &keys) const
{
    std::optional<qsizetype> first;
    for (const QString &key : keys) {
        const auto found = m_firstOwner.constFind(key);
        if (found != m_firstOwner.cend() && (!first || *found < *first))
            first = *found;
    }
    return first;
}
