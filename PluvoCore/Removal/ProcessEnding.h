#pragma once

#include <QCoroTask>
#include <QStringList>

#include <functional>

/// Ends processes of the current user: the seam between the stopping of a removed app's jobs and
/// helpers, which the core decides, and the platform, which signals.
class ProcessEnding
{
public:
    /// Whether a process running this executable (its real path) is to end.
    using Choice = std::function<bool(const QString &executable)>;

    virtual ~ProcessEnding() = default;

    /// Asks every process of the current user whose executable `choose` accepts to end, checking
    /// each on the handle it is signalled through; returns the executables of the processes asked.
    virtual QCoro::Task<QStringList> end(Choice choose) const = 0;
};
