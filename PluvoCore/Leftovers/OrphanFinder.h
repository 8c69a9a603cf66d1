#pragma once

#include "Leftovers/LibrarySnapshot.h"
#include "Records/Orphan.h"
#include "Removal/SafetyGuard.h"

#include <QMap>
#include <QSet>

/// Leftovers of apps that are gone: items of the searched folders whose names are identifiers
/// (reverse-DNS of at least three labels, also behind a team prefix or as a group) that no known
/// app claims. It is strict, because what it offers belongs to no app the user can see: any claim
/// by any rule, fixed or related, keeps an item out, as do the platform's own identifiers, the identifiers of
/// protected apps and whatever the safety guard refuses.
namespace OrphanFinder {

struct Exclusions {
    /// Bundle identifiers of protected apps: their items are never offered, installed or not.
    QSet<QString> protectedIDs;
};

/// Whether `identifier` has the shape of a reverse-DNS bundle identifier of at least three labels.
bool isIdentifierShaped(const QString &identifier);

/// The orphans of `snapshot`, whose known apps are every app that can claim an item (the owners,
/// the listed apps and the apps in either Trash), one group per removed app (its identifier, the
/// identifiers that continue it, behind a team prefix or as a group, in any letter case), named
/// by what its identifiers share, in identifier order.
QList<OrphanGroup> find(const LibrarySnapshot &snapshot, const SafetyGuard &guard, const Exclusions &exclusions);

/// The size of each group from the sizes of its items.
qint64 bytesOf(const OrphanGroup &group, const QMap<QString, qint64> &sizes);
/// Largest first, each group's items too; ties keep identifier and path order.
void sortBySize(QList<OrphanGroup> &groups, const QMap<QString, qint64> &sizes);

} // namespace OrphanFinder
