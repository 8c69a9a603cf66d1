#pragma once

#include "Leftovers/LibrarySnapshot.h"
#include "Records/RelatedLeftover.h"

#include <QHash>
#include <QSet>

/// The items of a Library reading's user folders that the finder's rules leave unclaimed but
/// that looser rules tie to a known application: its identifiers or name continued, its maker's
/// identifiers, team or folder. Every known application competes for every item; the most
/// specific claim wins, and an item claimed alike by two applications, or by a maker with
/// several known applications, goes to none. An item found by a name or maker rule is offered
/// only when nothing ties it to any other known application, and a maker folder only when
/// nothing inside it is another application's. Built once per reading from the snapshot and the
/// listings of the few maker folders; immutable, so it may be asked from several threads.
class RelatedClaims final
{
public:
    /// `bystanders` are applications that own what is theirs without being offered anything:
    /// apps lying in the Trash, which the finder's own rules leave out.
    explicit RelatedClaims(const LibrarySnapshot &snapshot, const QList<AppIdentity> &bystanders = {});

    /// The items related to the known application at `app`'s path, in the snapshot's order.
    QList<RelatedLeftover> of(const AppIdentity &app) const;
    /// Whether some known application or bystander claims the item at `path` by the related
    /// rules, whether it won the item or tied for it with another.
    bool isClaimed(const QString &path) const;

private:
    QHash<QString, QList<RelatedLeftover>> m_related; ///< application path → its related items
    QSet<QString> m_claimed;
};
