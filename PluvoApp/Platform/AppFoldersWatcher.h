#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// Watches the Applications folders for bundles coming or going (copied in, moved back out of
/// the Trash, dragged away), and tells once per short burst, so that the list can be read again.
/// A folder that is not there yet is watched for from its nearest existing parent.
class AppFoldersWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppFoldersWatcher)

public:
    /// How long after the last change the burst is told.
    static constexpr int burstMs = 800;

    explicit AppFoldersWatcher(const QStringList &folders, QObject *parent = nullptr);

Q_SIGNALS:
    /// Some bundle appeared in or left one of the folders.
    void changed();

private:
    void attach(const QString &folder);
    void look(const QString &path);

    QFileSystemWatcher m_watcher;
    QHash<QString, QSet<QString>> m_seen; ///< folder → the bundle names in it at the last look
    QHash<QString, QStringList> m_waiting; ///< existing parent → watched folders not there yet
    QTimer m_burst;
};
