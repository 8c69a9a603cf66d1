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

    /// What the finder reports for `app` when its others are the known applications at any
    /// other path, in known order.
    LeftoverScan scan(const AppIdentity &app) const;

    /// One item of a searched folder as it was read.
    struct Item {
        QString url;
        QString name;
        QString location;
        bool isSystem = false;
        QStringList keys; ///< the identity keys its name and its launchd job give
        LaunchdJob job;
    };
    /// Every item read: user locations, then system ones, each by name.
    const QList<Item> &items() const { return m_items; }
    const QList<AppIdentity> &knownApps() const { return m_known; }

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
};
