/*
 * Folder changes reach arrive(), which queues new paths in m_pending and starts a single-shot
 * timer; when it runs out, report() checks the queue against the disk and emits the paths that are
 * real folders.
 */
#include "Platform/TrashWatcher.h"

#include <QFileInfo>

#include <utility>

TrashWatcher::TrashWatcher(QObject *parent)
    : QObject(parent)
{
    m_burst.setSingleShot(true);
    m_burst.setInterval(burstMs);
    connect(&m_burst, &QTimer::timeout, this, &TrashWatcher::report);
    connect(&m_folders, &BundleFolderWatch::changed, this, &TrashWatcher::arrive);
}

void TrashWatcher::watch(const QStringList &folders)
{
    m_folders.watch(folders);
}

void TrashWatcher::ignore(const QStringList &paths)
{
    for (const QString &path : paths) {
        m_ignored.insert(path);
        m_pending.removeAll(path);
    }
}

void TrashWatcher::hold(bool held)
{
    m_held = held;
    if (!held && !m_pending.isEmpty())
        m_burst.start();
}

void TrashWatcher::arrive(const QString &folder, const QSet<QString> &before, const QSet<QString> &now)
{
    QStringList arrived;
    for (const QString &name : now) {
        if (!before.contains(name))
            arrived.append(folder + u'/' + name);
    }
    // A QSet has no fixed order; sorting makes the order within one change repeatable.
    arrived.sort();
    for (const QString &path : std::as_const(arrived)) {
        if (!m_ignored.contains(path) && !m_pending.contains(path))
            m_pending.append(path);
    }
    // Starting a running timer begins its interval again: arrivals at 0 and 500 ms are reported
    // together at 1300 ms.
    if (!m_pending.isEmpty() && !m_held)
        m_burst.start();
}

void TrashWatcher::report()
{
    // The timer may predate the hold; m_pending stays, and hold(false) starts the wait anew.
    if (m_held)
        return;
    QStringList bundles;
    for (const QString &path : std::as_const(m_pending)) {
        const QFileInfo bundle(path);
        if (bundle.isDir() && !bundle.isSymLink())
            bundles.append(path);
    }
    m_pending.clear();
    if (!bundles.isEmpty())
        Q_EMIT arrived(bundles);
}
