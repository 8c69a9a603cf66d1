#pragma once

#include "Leftovers/LaunchdJob.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/OwnerIndex.h"

#include <QHash>
#include <QList>

#include <utility>

/// One reading of the Library folders a `LeftoverFinder` searches, with every item's identity
/// keys and launchd job, and an owner index of every known application. Any number of scans of
/// those applications then answer from it without touching the disk. Immutable once built, so
/// scans may run on several threads at once.
class LibrarySnapshot final
{
public:
    /// Lists the searched folders, reads each item's keys and job, and indexes the owned keys of
    /// `knownApps`, whose order decides which application an item shared by several is shared with.
    LibrarySnapshot(const LeftoverFinder &finder, QList<AppIdentity> knownApps);

    /// One item directly in a searched folder.
    struct Item {
        QString url;
        QString name;
        QString location; ///< the searched folder, as the finder's tables name it
        bool isSystem = false; ///< in the system Library rather than the user's
        QStringList keys; ///< the identity keys of its name, then those its launchd job names
        LaunchdJob job;
    };

    /// What the finder reports for `app` when its others are the known applications at any
    /// other path, in known order. Related items are left to `RelatedClaims`.
    LeftoverScan scan(const AppIdentity &app) const;

    /// Every item read, in result order: the user locations, then the system ones, each by name.
    const QList<Item> &items() const { return m_items; }
    const QList<AppIdentity> &knownApps() const { return m_known; }
    /// Whether some known application claims the item at `index` by the finder's rules: it owns
    /// one of the item's keys, the item's job runs a program inside its bundle, or the item is
    /// named like it where names count.
    bool isClaimed(qsizetype index) const;

private:
    using Entries = QList<std::pair<QString, qsizetype>>; ///< text → item, sorted by text

    void read(const QString &folder, const QString &location, bool isSystem);
    void index();
    bool nameIsUnique(const AppIdentity &app, const QList<qsizetype> &excluded) const;
    QList<qsizetype> candidates(const AppIdentity &app, const QSet<QString> &owned) const;

    QList<AppIdentity> m_known;
    OwnerIndex m_owners;
    QList<Item> m_items; ///< in result order: user locations, then system ones, each by name
    bool m_skippedForPermission = false;

    QHash<QString, QList<qsizetype>> m_itemsByKey;
    Entries m_keys; ///< every key of every item, for the bundle-identifier prefix rule
    Entries m_programs; ///< every program path of every job, for the inside-the-bundle rule
    QHash<QString, QList<qsizetype>> m_itemsByName; ///< case-folded name → user items where names count
    QHash<QString, QList<qsizetype>> m_knownByName; ///< case-folded name → known applications
    QSet<QString> m_knownUrls;
};
