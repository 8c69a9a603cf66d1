#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// Stands in for the workspace's launch and terminate notifications: reads the set of running
/// applications every two seconds, off the GUI thread, and posts one `changed()` when it differs
/// from the previous reading.
class RunningAppsWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunningAppsWatcher)

public:
    static constexpr int intervalMs = 2000;

    /// Watches the apps that run from under `places` (`runningBundleIDs`).
    explicit RunningAppsWatcher(QStringList places, QObject *parent = nullptr);

Q_SIGNALS:
    void changed();

private:
    void poll();
    void compare();

    QStringList m_places;
    QTimer m_timer;
    QFutureWatcher<QSet<QString>> m_reading;
    std::optional<QSet<QString>> m_last;
};
