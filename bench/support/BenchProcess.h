#pragma once

#include <QString>
#include <QStringList>

/// Runs a program of ours as a whole process and reads what it cost from the kernel.
namespace BenchProcess {

/// One finished run.
struct Run {
    qint64 nanoseconds = 0;
    qint64 peakBytes = 0; ///< the process's own peak resident memory
    qint64 processor = 0; ///< user and system time, nanoseconds
    int status = -1;
};

/// Runs `program` with `arguments`; standard output goes to `output` (a file) or is thrown away,
/// standard error is thrown away.
Run run(const QString &program, const QStringList &arguments, const QString &output = QString());

/// The processor time of every child reaped so far, user and system, in nanoseconds.
qint64 childProcessorTime();

} // namespace BenchProcess
