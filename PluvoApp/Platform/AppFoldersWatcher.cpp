/*
 * Each bundle change restarts one single-shot timer, so `changed` comes 800 ms after the last
 * change of a burst.
 */
#include "Platform/AppFoldersWatcher.h"

AppFoldersWatcher::AppFoldersWatcher(const QStringList &folders, QObject *parent)
    : QObject(parent)
{
    m_burst.setSingleShot(true);
    m_burst.setInterval(burstMs);
    connect(&m_burst, &QTimer::timeout, this, &AppFoldersWatcher::changed);
    connect(&m_folders, &BundleFolderWatch::changed, &m_burst, qOverload<>(&QTimer::start));
    m_folders.watch(folders);
}
