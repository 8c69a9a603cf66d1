#pragma once

#include "Platform/BundleFolderWatch.h"

#include <QObject>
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
    // Other entries come and go too (a settings file, Finder's own): only a change of bundles counts.
    BundleFolderWatch m_folders {BundleFolderWatch::Links::count};
    QTimer m_burst;
};
