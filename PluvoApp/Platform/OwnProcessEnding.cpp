#include "Platform/OwnProcessEnding.h"

#include "System/FileHandle.h"

#include <QCoroFuture>
#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr const char *processTable = "/proc";
constexpr size_t pathBufferSize = 4096;
constexpr qsizetype statusLimit = 16 * 1024;
// A job's command line is short; a longer one is not read in part, it is not read.
constexpr qsizetype commandLineLimit = 64 * 1024;
} // namespace Config

// glibc 2.36 declares its pidfd wrappers without C linkage, so C++ cannot link them: the system
// calls are made directly.
int openProcess(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0U));
}

bool terminate(const FileHandle &process)
{
    return ::syscall(SYS_pidfd_send_signal, process.fd(), SIGTERM, nullptr, 0U) == 0;
}

bool isProcessID(const char *name)
{
    if (*name < '1' || *name > '9')
        return false;
    return std::all_of(name, name + std::strlen(name), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the real, effective, saved and file-system user ids in a status text are all `uid`: a
// process that is ours in one of them only (a setuid program) is not ours to end.
bool allIdsAre(const QByteArray &status, uid_t uid)
{
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        if (ids.size() != 4)
            return false;
        return std::all_of(ids.cbegin(), ids.cend(), [uid](const QByteArray &id) {
            bool ok = false;
            return id.toULongLong(&ok) == uid && ok;
        });
    }
    return false;
}

// At most `limit` bytes of a file of the process's folder, in one read; nothing when there are more.
QByteArray readWhole(int folder, const char *name, qsizetype limit)
{
    const FileHandle file(::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.isOpen())
        return {};
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    const ssize_t length = ::read(file.fd(), bytes.data(), size_t(bytes.size()));
    return length <= 0 || length > limit ? QByteArray() : bytes.left(length);
}

// The arguments are the zero-ended strings of "cmdline"; a process that rewrote its own and
// left no final zero is not told by them.
QStringList argumentsOf(int folder)
{
    QByteArray line = readWhole(folder, "cmdline", Config::commandLineLimit);
    if (!line.endsWith('\0'))
        return {};
    line.chop(1);
    QStringList arguments;
    for (const QByteArray &argument : line.split('\0'))
        arguments.append(QFile::decodeName(argument));
    return arguments;
}

QString executableOf(int folder)
{
    std::array<char, Config::pathBufferSize> buffer {};
    const ssize_t length = ::readlinkat(folder, "exe", buffer.data(), buffer.size());
    if (length <= 0 || size_t(length) >= buffer.size())
        return {};
    return QFile::decodeName(QByteArray(buffer.data(), length));
}

// Calls `act` with each process of the user running us, other than this one, that `choose`
// accepts, held by the handle anything done to it must go through; stops when `act` returns false.
void forEachOwn(
    const ProcessEnding::Choice &choose, const std::function<bool(const FileHandle &, ProcessEnding::Process &&)> &act)
{
    const uid_t self = ::getuid();
    DIR *table = ::opendir(Config::processTable);
    if (!table)
        return;
    while (const dirent *entry = ::readdir(table)) {
        if (!isProcessID(entry->d_name))
            continue;
        const pid_t pid = pid_t(QByteArray(entry->d_name).toLong());
        // The handle holds on to this very process: while it lives its number cannot be given to
        // another, so what the table says below is about the process the handle names.
        const FileHandle process(openProcess(pid));
        if (!process.isOpen() || pid == ::getpid())
            continue;
        const FileHandle folder(::openat(::dirfd(table), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen())
            continue;
        const QString executable = executableOf(folder.fd());
        if (executable.isEmpty() || !allIdsAre(readWhole(folder.fd(), "status", Config::statusLimit), self))
            continue;
        ProcessEnding::Process seen {.executable = executable, .arguments = argumentsOf(folder.fd())};
        if (!choose(seen))
            continue;
        if (!act(process, std::move(seen)))
            break;
    }
    ::closedir(table);
}

} // namespace

QCoro::Task<QList<ProcessEnding::Process>> OwnProcessEnding::end(Choice choose) const
{
    const auto ending = [choose] { return endNow(choose); };
    co_return co_await QtConcurrent::run(ending);
}

QList<ProcessEnding::Process> OwnProcessEnding::endNow(const Choice &choose)
{
    QList<Process> asked;
    forEachOwn(choose, [&asked](const FileHandle &process, Process &&seen) {
        if (terminate(process))
            asked.append(std::move(seen));
        return true;
    });
    return asked;
}

bool OwnProcessEnding::anyRuns(const Choice &choose)
{
    bool found = false;
    forEachOwn(choose, [&found](const FileHandle &, ProcessEnding::Process &&) {
        found = true;
        return false;
    });
    return found;
}
