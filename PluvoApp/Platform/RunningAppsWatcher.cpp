/*
 * A timer tick starts a reading on a pool thread, and the finished signal of `m_reading` brings
 * the result to `compare()`, which sets it against the reading before.
 */
#include "Platform/RunningAppsWatcher.h"

#include "Discovery/RunningApps.h"

#include <QtConcurrent/QtConcurrentRun>

RunningAppsWatcher::RunningAppsWatcher(QStringList places, QObject *parent)
    : QObject(parent)
    , m_places(std::move(places))
{
    connect(&m_timer, &QTimer::timeout, this, &RunningAppsWatcher::poll);
    connect(&m_reading, &QFutureWatcher<QSet<QString>>::finished, this, &RunningAppsWatcher::compare);
    m_timer.start(intervalMs);
    poll();
}

void RunningAppsWatcher::poll()
{
    // A slow process table never piles readings up: the next one starts after this one ends.
    if (m_reading.isRunning())
        return;
    m_reading.setFuture(QtConcurrent::run([places = m_places] { return runningBundleIDs(places); }));
}

void RunningAppsWatcher::compare()
{
    const QSet<QString> running = m_reading.result();
    // The first reading has nothing to differ from, so it only fills `m_last` and sends no signal.
    const bool differs = m_last && *m_last != running;
    m_last = running;
    if (differs)
        Q_EMIT changed();
}
