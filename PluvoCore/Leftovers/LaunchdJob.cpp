#include "Leftovers/LaunchdJob.h"

#include "Leftovers/LeftoverFinder.h"
#include "System/PropertyList.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// A launchd job is a few hundred bytes; anything far larger is not one.
constexpr qint64 maxJobBytes = 4 * 1024 * 1024;
} // namespace Config

// The bytes of a regular file. Anything else gives nothing: opening a FIFO named like a job
// for a blocking read would stall the scan until some writer appeared.
QByteArray regularFileContents(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray contents;
    struct stat info {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= Config::maxJobBytes) {
        contents.resize(qsizetype(info.st_size));
        qsizetype filled = 0;
        while (filled < contents.size()) {
            const ssize_t got = ::read(fd, contents.data() + filled, size_t(contents.size() - filled));
            if (got <= 0)
                break;
            filled += got;
        }
        contents.truncate(filled);
    }
    ::close(fd);
    return contents;
}

} // namespace

bool LaunchdJob::runs(const AppIdentity &app) const
{
    const QString inside = app.url + u'/';
    return std::any_of(
        programPaths.cbegin(), programPaths.cend(), [&](const QString &path) { return path.startsWith(inside); });
}

LaunchdJob launchdJob(const QString &path, const QString &location)
{
    if (!LeftoverFinder::launchdLocations().contains(location) || !path.endsWith(u".plist"))
        return {};
    const auto list = PropertyList::fromData(regularFileContents(path));
    if (!list || !list->root().isDictionary())
        return {};
    const PropertyNode root = list->root();
    LaunchdJob job;
    const auto associated = u"AssociatedBundleIdentifiers"_s;
    if (const auto single = root.string(associated))
        job.associatedBundleIDs.insert(*single);
    else if (const auto several = root.stringArray(associated))
        job.associatedBundleIDs = QSet<QString>(several->cbegin(), several->cend());
    if (const auto program = root.string(u"Program"_s))
        job.programPaths.append(*program);
    if (const auto arguments = root.stringArray(u"ProgramArguments"_s); arguments && !arguments->isEmpty())
        job.programPaths.append(arguments->first());
    return job;
}
