/*
 * Ties background work to applications by matching launchd job property lists and running
 * executables against each bundle. Folders of property lists become Job values through jobs() and
 * job(), while the process table becomes a set of executable paths. activeApps() joins the two:
 * its caller supplies the running paths, which runningExecutablePaths() can provide, and a job
 * counts only if its program is among them. Nothing is kept between calls, so each answer reflects
 * the files and processes read for it.
 */
#include "Discovery/BackgroundActivity.h"

#include "System/PropertyList.h"

#include <QFile>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BackgroundActivity {

namespace Config {
const QString jobExtension = u"plist"_s;
constexpr const char *processTable = "/proc";
constexpr size_t pathBufferSize = 4096;
} // namespace Config

namespace {

// Cuts at the last dot only, so "com.example.app.helper.plist" gives "com.example.app.helper" and
// the dots that jobPointsAt() compares survive.
QString withoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QSet<QString> associatedIDs(const PropertyNode &dict)
{
    const QString key = u"AssociatedBundleIdentifiers"_s;
    // A single string is tried first; a missing key or a value of another shape ends as an empty
    // set, which matches no application.
    if (auto single = dict.string(key))
        return {*single};
    const auto list = dict.stringArray(key).value_or(QStringList());
    return QSet<QString>(list.cbegin(), list.cend());
}

// Entries such as "self" or ".." fail the digit test, which also keeps the later toLongLong() on
// the name meaningful. An empty name would pass the loop, hence the early return.
bool isProcessID(const char *name)
{
    if (*name == '\0')
        return false;
    for (const char *c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return QByteArrayView(name) != "0";
}

// Requires job.program to hold a value, since the last test dereferences it; activeApps() drops
// jobs without one. The dot after the bundle identifier stops "com.example.app" from claiming
// "com.example.apple" while still accepting "com.example.app.helper".
bool jobPointsAt(const Job &job, const AppIdentity &app, const QSet<QString> &owned)
{
    if (job.name == app.bundleID || job.name.startsWith(app.bundleID + u'.'))
        return true;
    if (job.associatedIDs.intersects(owned))
        return true;
    return job.program->startsWith(app.url + u'/');
}

} // namespace

std::optional<QString> programOf(const PropertyNode &job)
{
    if (auto program = job.string(u"Program"_s))
        return program;
    const auto arguments = job.stringArray(u"ProgramArguments"_s);
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    return arguments->first();
}

std::optional<Job> job(const QString &path)
{
    const auto list = PropertyList::dictionaryFromFile(path);
    if (!list)
        return std::nullopt;
    const PropertyNode dict = list->root();
    return Job {
        .name = withoutExtension(path.mid(path.lastIndexOf(u'/') + 1)),
        .program = programOf(dict),
        .associatedIDs = associatedIDs(dict),
    };
}

QList<Job> jobs(const QString &folder)
{
    QList<Job> result;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return result;
    // Follows directory order without sorting. The extension match is case-sensitive, and a file
    // that job() cannot read is skipped without ending the scan.
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot < 0 || QStringView(name).mid(dot + 1) != Config::jobExtension)
            continue;
        if (auto found = job(folder + u'/' + name))
            result.append(*found);
    }
    ::closedir(dir);
    return result;
}

// The process table stands in for proc_listallpids and proc_pidpath: each /proc/<pid>/exe is a
// link to the process's executable.
QHash<qint64, QString> runningExecutables()
{
    QHash<qint64, QString> executables;
    DIR *dir = ::opendir(Config::processTable);
    if (!dir)
        return executables;
    char buffer[Config::pathBufferSize];
    while (const dirent *entry = ::readdir(dir)) {
        if (!isProcessID(entry->d_name))
            continue;
        const QByteArray link = QByteArray(Config::processTable) + '/' + entry->d_name + "/exe";
        const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
        // A process may end during the scan or deny access to its link; it is then left out rather
        // than stored with an empty path.
        if (length <= 0)
            continue;
        // readlink() writes no terminator, so the end comes from the returned length, or from an
        // earlier null byte if there is one.
        const qsizetype end = std::find(buffer, buffer + length, '\0') - buffer;
        executables.insert(QByteArray(entry->d_name).toLongLong(), QString::fromUtf8(buffer, end));
    }
    ::closedir(dir);
    return executables;
}

QSet<QString> runningExecutablePaths()
{
    const QHash<qint64, QString> executables = runningExecutables();
    return QSet<QString>(executables.cbegin(), executables.cend());
}

QSet<QString> activeApps(const QList<AppIdentity> &apps, const QStringList &jobDirs, const QSet<QString> &runningPaths)
{
    QList<Job> runningJobs;
    for (const QString &folder : jobDirs) {
        for (const Job &job : jobs(folder)) {
            // Jobs are filtered once, before the loop over applications, so the property lists are
            // not read again for each one.
            if (job.program && runningPaths.contains(*job.program))
                runningJobs.append(job);
        }
    }
    QSet<QString> active;
    for (const AppIdentity &app : apps) {
        // The trailing slash keeps "/Applications/Foo.app" from matching a path under
        // "/Applications/Foo.app2".
        const QString inside = app.url + u'/';
        const bool runsInside = std::any_of(runningPaths.cbegin(), runningPaths.cend(),
            [&inside](const QString &path) { return path.startsWith(inside); });
        if (runsInside) {
            active.insert(app.url);
            // A process inside the bundle settles the answer, so the owned identities are built
            // only for applications still undecided.
            continue;
        }
        const QSet<QString> owned = app.ownedIdentities();
        const bool jobRuns = std::any_of(
            runningJobs.cbegin(), runningJobs.cend(), [&](const Job &job) { return jobPointsAt(job, app, owned); });
        if (jobRuns)
            active.insert(app.url);
    }
    return active;
}

} // namespace BackgroundActivity
