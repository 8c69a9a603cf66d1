#include "Removal/JobStopper.h"

#include "Discovery/BackgroundActivity.h"
#include "System/PropertyList.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The same path with its folder's links resolved, as a process's executable is reported;
// the item itself may be gone, its folder is not. A removal moves hundreds of items out of a
// few folders, so each folder is resolved once per report.
class RealPaths final
{
public:
    QString of(const QString &path)
    {
        const QString parent = parentOf(path);
        auto folder = m_folders.constFind(parent);
        if (folder == m_folders.cend())
            folder = m_folders.insert(parent, QFileInfo(parent).canonicalFilePath());
        return folder->isEmpty() ? QString() : *folder + u'/' + nameOf(path);
    }

private:
    QHash<QString, QString> m_folders;
};

bool isWithin(const QString &path, const QString &item)
{
    return !item.isEmpty() && (path == item || path.startsWith(item + u'/'));
}

// Where `program` runs from now when it lay inside an item the removal moved; empty otherwise.
QString movedTo(const QString &program, const RemovalReport &report, RealPaths &realPaths)
{
    for (const QString &moved : report.trashed) {
        const auto went = report.placements.constFind(moved);
        if (went == report.placements.cend())
            continue;
        for (const QString &before : {moved, realPaths.of(moved)}) {
            if (!isWithin(program, before))
                continue;
            const QString now = realPaths.of(went->path);
            if (!now.isEmpty())
                return now + program.mid(before.size());
        }
    }
    return {};
}

bool isProcessOf(const JobStopper::JobProcess &job, const ProcessEnding::Process &process)
{
    return job.executables.contains(process.executable) && (!job.arguments || *job.arguments == process.arguments);
}

} // namespace

JobStopper::JobStopper(std::shared_ptr<const ProcessEnding> ending, QString home)
    : m_ending(std::move(ending))
    , m_agents(QDir::cleanPath(home) + u"/Library/LaunchAgents"_s)
{ }

QCoro::Task<QStringList> JobStopper::endHelpers(QStringList bundles) const
{
    if (bundles.isEmpty())
        co_return QStringList();
    const ProcessEnding::Choice helper = [bundles](const ProcessEnding::Process &process) {
        const QString &executable = process.executable;
        for (const QString &bundle : bundles) {
            if (!executable.startsWith(bundle + u'/'))
                continue;
            // The app itself runs from "Contents/MacOS"; a nested helper app has its own.
            return parentOf(executable) != bundle + u"/Contents/MacOS"_s;
        }
        return false;
    };
    QCoro::Task<QList<ProcessEnding::Process>> ending = m_ending->end(helper);
    const QList<ProcessEnding::Process> asked = co_await std::move(ending);
    QStringList executables;
    for (const ProcessEnding::Process &process : asked)
        executables.append(process.executable);
    co_return executables;
}

QMap<QString, JobStopper::JobProcess> JobStopper::movedJobs(
    const RemovalReport &report, const QStringList &inTrash) const
{
    QMap<QString, JobProcess> jobs;
    RealPaths realPaths;
    for (const QString &path : report.trashed) {
        // Only the user's own agents: a job in a system area is not the user's to stop.
        if (parentOf(path) != m_agents || !path.endsWith(u".plist"_s))
            continue;
        const auto placement = report.placements.constFind(path);
        if (placement == report.placements.cend())
            continue;
        // Read where the file went, so that what is stopped is what was moved.
        const std::optional<PropertyList> list = PropertyList::dictionaryFromFile(placement->path);
        if (!list)
            continue;
        const std::optional<QString> named = BackgroundActivity::programOf(list->root());
        if (!named || !named->startsWith(u'/'))
            continue;
        const QString program = QDir::cleanPath(*named);
        if (const QString now = movedTo(program, report, realPaths); !now.isEmpty()) {
            jobs.insert(path, {.executables = {now}, .arguments = std::nullopt});
            continue;
        }
        QStringList executables;
        if (const QString real = realPaths.of(program); !real.isEmpty())
            executables.append(real);
        for (const QString &bundle : inTrash) {
            const QString inside = u'/' + nameOf(bundle) + u'/';
            const qsizetype at = program.indexOf(inside);
            if (at >= 0)
                executables.append(bundle + program.mid(at + inside.size() - 1));
        }
        // launchd starts the job with its "ProgramArguments", or with the program alone.
        const QStringList given = list->root().stringArray(u"ProgramArguments"_s).value_or(QStringList());
        if (!executables.isEmpty())
            jobs.insert(
                path, {.executables = executables, .arguments = given.isEmpty() ? QStringList {*named} : given});
    }
    return jobs;
}

QCoro::Task<QStringList> JobStopper::stopMovedJobs(RemovalReport report, QStringList inTrash) const
{
    // The moved agents' property lists are read and hundreds of moved items matched against
    // them: on a pool thread, so that the window stays responsive meanwhile.
    const auto match = [stopper = *this, report, inTrash] { return stopper.movedJobs(report, inTrash); };
    const QMap<QString, JobProcess> jobs = co_await QtConcurrent::run(match);
    if (jobs.isEmpty())
        co_return QStringList();
    const QList<JobProcess> wanted = jobs.values();
    const ProcessEnding::Choice running = [wanted](const ProcessEnding::Process &process) {
        return std::any_of(
            wanted.cbegin(), wanted.cend(), [&](const JobProcess &job) { return isProcessOf(job, process); });
    };
    QCoro::Task<QList<ProcessEnding::Process>> ending = m_ending->end(running);
    const QList<ProcessEnding::Process> asked = co_await std::move(ending);
    QStringList stopped;
    for (auto it = jobs.cbegin(); it != jobs.cend(); ++it) {
        const JobProcess &job = it.value();
        if (std::any_of(
                asked.cbegin(), asked.cend(), [&](const ProcessEnding::Process &p) { return isProcessOf(job, p); }))
            stopped.append(it.key());
    }
    co_return stopped;
}
