#pragma once

#include <QProcess>

/// A process started from an application bundle's own executable (a copy of a long sleeper), so
/// the process table shows the application as running; stopped when the test ends.
class RunningBundle final
{
public:
    explicit RunningBundle(const QString &executable);
    ~RunningBundle();
    RunningBundle(const RunningBundle &) = delete;
    RunningBundle &operator=(const RunningBundle &) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};
