#pragma once

#include "Records/AppIdentity.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class PropertyNode;

/// Whether something of an application runs in the background: a process inside its bundle, or
/// a running launchd job that names it. Stateless; reads job property lists and the process table.
namespace BackgroundActivity {

/// One launchd job property list, reduced to what ties it to an application.
struct Job {
    QString name; ///< the file name without its extension
    /// "Program", else the first of a non-empty "ProgramArguments" of strings.
    std::optional<QString> program;
    /// "AssociatedBundleIdentifiers", given as one string or a list of strings.
    QSet<QString> associatedIDs;

    friend bool operator==(const Job &, const Job &) = default;
};

std::optional<Job> job(const QString &path);
/// The job's "Program", else the first of its non-empty "ProgramArguments" of strings.
std::optional<QString> programOf(const PropertyNode &job);
/// The jobs of the ".plist" files directly in `folder`, in listing order.
QList<Job> jobs(const QString &folder);
/// The executable path of every process whose path can be read, by process id.
QHash<qint64, QString> runningExecutables();
/// The executable path of every process whose path can be read.
QSet<QString> runningExecutablePaths();
/// The bundle paths of the `apps` with a running executable inside the bundle or a running job
/// (of `jobDirs`) whose name or associated identifiers point at the app.
QSet<QString> activeApps(const QList<AppIdentity> &apps, const QStringList &jobDirs, const QSet<QString> &runningPaths);

} // namespace BackgroundActivity
