#pragma once

#include <QStringList>

/// The baseline and the clocks the size benchmarks share.
namespace BenchTiming {

/// Runs `du -s -l -k` over `paths`: its elapsed nanoseconds; `kilobytes` gets the total it printed.
qint64 runDu(const QStringList &paths, qint64 &kilobytes);

/// The processor time this process has used so far, user and system, in nanoseconds.
qint64 processorTime();

} // namespace BenchTiming
