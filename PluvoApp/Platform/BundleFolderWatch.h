#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// Watches folders for the application bundles in them and tells, for a folder whose bundles
/// changed, what it held at the last look and what it holds now. A folder that is not there yet,
/// or was taken away, is watched for from its nearest existing parent; when it appears, everything
/// in it is new. Each folder is looked at once per turn of the event loop, however many changes
/// the system reports in between.
class BundleFolderWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BundleFolderWatch)

public:
    /// Whether a link named "*.app" counts as a bundle where it lies.
    enum class Links { count, skip };

    explicit BundleFolderWatch(Links links, QObject *parent = nullptr);

    /// Watches these folders from now on; what is in them now was there before.
    void watch(const QStringList &folders);
    /// The folders the system watches for us, parents waited on included.
    QStringList folders() const { return m_watcher.directories(); }

Q_SIGNALS:
    /// The bundle names in `folder` at the last look and now; told only when they differ.
    void changed(const QString &folder, const QSet<QString> &before, const QSet<QString> &now);

private:
    void attach(const QString &folder, bool isNew);
    void lookAtChanged();
    void look(const QString &folder);
    QSet<QString> bundlesIn(const QString &folder) const;

    Links m_links;
    QFileSystemWatcher m_watcher;
    QHash<QString, QSet<QString>> m_seen; ///< folder → the bundle names in it at the last look
    QHash<QString, QStringList> m_waiting; ///< existing parent → watched folders not there yet
    QSet<QString> m_changed; ///< folders changed since the last look
    QTimer m_settle; ///< looks at `m_changed` on the next turn of the event loop
};
