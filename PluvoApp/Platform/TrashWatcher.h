#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// Watches the `files` folders of Trashes for application bundles arriving in them, and reports
/// the bundles of one short burst together, so that several apps dragged to the Trash at once
/// come as one. Bundles this program moved itself are told to it with `ignore()`; while it is
/// held (a removal of ours runs), arrivals wait.
class TrashWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashWatcher)

public:
    /// How long after the last arrival the burst is reported.
    static constexpr int burstMs = 800;

    explicit TrashWatcher(QObject *parent = nullptr);

    /// Watches these folders from now on; what is in them now has not arrived. A folder that is
    /// not there yet (no Trash was ever used) is watched for from its nearest existing parent, and
    /// everything in it when it appears has arrived.
    void watch(const QStringList &folders);
    QStringList folders() const { return m_watcher.directories(); }

    /// Paths that will arrive, or did, by our own hand: never reported.
    void ignore(const QStringList &paths);
    void hold(bool held);

Q_SIGNALS:
    /// Bundles that arrived, by path, in the order they were seen.
    void arrived(const QStringList &bundles);

private:
    void attach(const QString &folder, bool isNew);
    void changed(const QString &folder);
    void lookAtChanged();
    void look(const QString &folder);
    void report();

    QFileSystemWatcher m_watcher;
    QHash<QString, QSet<QString>> m_seen; ///< folder → the bundle names in it at the last look
    QHash<QString, QStringList> m_waiting; ///< existing parent → watched folders not there yet
    QSet<QString> m_ignored;
    QStringList m_pending;
    QTimer m_burst;
    QSet<QString> m_changed; ///< folders changed since the last look
    QTimer m_settle; ///< looks at `m_changed` on the next turn of the event loop
    bool m_held = false;
};
