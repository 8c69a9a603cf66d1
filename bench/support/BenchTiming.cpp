/*
 * Times `du` from start to exit as a baseline, and reads the processor time of this process alone,
 * which leaves out children such as `du`.
 */
#include "BenchTiming.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace BenchTiming {

qint64 runDu(const QStringList &paths, qint64 &kilobytes)
{
    QElapsedTimer timer;
    timer.start();
    QProcess du;
    du.start(u"du"_s, QStringList {u"-s"_s, u"-l"_s, u"-k"_s} + paths);
    du.waitForFinished(-1);
    const qint64 elapsed = timer.nsecsElapsed();
    kilobytes = 0;
    // Each line is a size, a tab and a path; the empty piece after the last newline converts to 0.
    for (const QByteArray &line : du.readAllStandardOutput().split('\n'))
        kilobytes += line.split('\t').first().toLongLong();
    return elapsed;
}

qint64 processorTime()
{
    struct rusage usage {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    const auto nanoseconds
        = [](const timeval &time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_usec * 1'000; };
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

} // namespace BenchTiming
