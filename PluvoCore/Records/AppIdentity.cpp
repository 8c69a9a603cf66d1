/*
 * Collects the identifiers in a set, so one that occurs twice counts once.
 */
#include "Records/AppIdentity.h"

QSet<QString> AppIdentity::ownedIdentities() const
{
    QSet<QString> keys {bundleID};
    for (const QString &id : nestedBundleIDs)
        keys.insert(id);
    for (const QString &group : appGroups)
        keys.insert(group);
    return keys;
}
