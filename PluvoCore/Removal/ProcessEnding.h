#pragma once

#include <QCoroTask>
#include <QStringList>

#include <functional>

/// Ends processes of the current user: the seam between the stopping of a removed app's jobs and
/// helpers, which the core decides, and the platform, which signals.
class ProcessEnding
{
public:
    /// A process as the table shows it.
    struct Process {
        QString executable; ///< its real path
        /// Its command line, program first; empty when it cannot be read whole.
        QStringList arguments;
    };
    /// Whether the process is to end.
    using Choice = std::function<bool(const Process &process)>;

    virtual ~ProcessEnding() = default;

    /// Asks every process of the current user that `choose` accepts to end, checking each on the
    /// handle it is signalled through; returns the processes asked.
    virtual QCoro::Task<QList<Process>> end(Choice choose) const = 0;
};
