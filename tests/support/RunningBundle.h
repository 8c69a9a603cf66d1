#pragma once

#include <QProcess>

#include <sys/types.h>

/// A process started from an application bundle's own executable (a copy of a long sleeper), so
/// the process table shows the application as running; stopped when the test ends.
class RunningBundle final
{
public:
    explicit RunningBundle(const QString &executable);
    /// Started as another user (only root can): the process is that user's, not the test's.
    /// Every folder on the way to the executable must let that user through.
    RunningBundle(const QString &executable, uid_t asUser);
    ~RunningBundle();
    RunningBundle(const RunningBundle &) = delete;
    RunningBundle &operator=(const RunningBundle &) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// Whether the process still runs, asked of the process table rather than of QProcess.
    bool isAlive() const;

private:
    QProcess m_process;
};
