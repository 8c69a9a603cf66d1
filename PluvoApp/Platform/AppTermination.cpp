/*
 * Looks up the processes and signals them in one pool thread.
 */
#include "Platform/AppTermination.h"

#include "Discovery/RunningApps.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <csignal>

namespace AppTermination {

QCoro::Task<int> terminate(QString bundleID)
{
    const auto ask = [bundleID] {
        int asked = 0;
        for (const qint64 process : processesOf(bundleID)) {
            // A process that has ended meanwhile makes kill fail and is not counted.
            if (::kill(pid_t(process), SIGTERM) == 0)
                ++asked;
        }
        return asked;
    };
    co_return co_await QtConcurrent::run(ask);
}

} // namespace AppTermination
