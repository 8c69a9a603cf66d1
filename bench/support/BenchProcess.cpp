/*
 * Starts a program with posix_spawn, waits for that one child and turns the kernel's usage record
 * into wall time, peak memory and processor time. If the spawn or the wait fails, the result keeps
 * its defaults, status -1 among them. The total over reaped children only grows, so the cost of a
 * stretch is the difference of two readings.
 */
#include "BenchProcess.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spawn.h>
#include <string>
#include <vector>

extern char **environ;

namespace BenchProcess {

namespace {

qint64 nanoseconds(const timeval &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + qint64(time.tv_usec) * 1'000;
}

} // namespace

// Spawned and reaped here rather than through QProcess, so that each run's own peak memory can be
// read from wait4.
Run run(const QString &program, const QStringList &arguments, const QString &output)
{
    std::vector<std::string> texts {QFile::encodeName(program).toStdString()};
    for (const QString &argument : arguments)
        texts.push_back(QFile::encodeName(argument).toStdString());
    // The pointers lead into the strings of `texts`, so they are taken only once that list is
    // complete: a later push_back could move the strings.
    std::vector<char *> argv;
    for (std::string &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray target = output.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(output);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ) == 0) {
        struct rusage usage {
        };
        int status = 0;
        if (::wait4(pid, &status, 0, &usage) == pid) {
            run.nanoseconds = timer.nsecsElapsed();
            // Linux gives ru_maxrss in kilobytes.
            run.peakBytes = qint64(usage.ru_maxrss) * 1024;
            run.processor = nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
            // A child ended by a signal has no exit code and reports -1, like one that never
            // started.
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

qint64 childProcessorTime()
{
    struct rusage usage {
    };
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime);
}

} // namespace BenchProcess
