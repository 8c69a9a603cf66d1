#pragma once

#include <QList>
#include <QStringList>

#include <algorithm>

/// The baseline and the clocks the size benchmarks share.
namespace BenchTiming {

/// Runs `du -s -l -k` over `paths`: its elapsed nanoseconds; `kilobytes` gets the total it printed.
qint64 runDu(const QStringList &paths, qint64 &kilobytes);

/// The processor time this process has used so far, user and system, in nanoseconds.
qint64 processorTime();

/// The middle of the rounds' figures (the upper middle of an even count).
template<typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace BenchTiming
