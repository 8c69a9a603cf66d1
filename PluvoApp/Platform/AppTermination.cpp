#include "Platform/AppTermination.h"

#include "Discovery/RunningApps.h"
#include "System/FileHandle.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

namespace AppTermination {

namespace {

// The descriptor names the process it was opened on for as long as it is held: if that process
// ends and its id is given to another, a signal through it reaches no one.
bool askToQuit(qint64 process, const QString &bundleID, const QStringList &places)
{
    const FileHandle handle(int(::syscall(SYS_pidfd_open, pid_t(process), 0)));
    if (!handle.isOpen() || !isProcessOf(process, bundleID, places))
        return false;
    return ::syscall(SYS_pidfd_send_signal, handle.fd(), SIGTERM, nullptr, 0) == 0;
}

} // namespace

QCoro::Task<int> terminate(QString bundleID, QStringList places)
{
    const auto ask = [bundleID, places] {
        int asked = 0;
        for (const qint64 process : processesOf(bundleID, places)) {
            if (askToQuit(process, bundleID, places))
                ++asked;
        }
        return asked;
    };
    co_return co_await QtConcurrent::run(ask);
}

} // namespace AppTermination
