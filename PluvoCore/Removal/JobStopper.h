#pragma once

#include "Records/RemovalReport.h"
#include "Removal/ProcessEnding.h"

#include <QCoroTask>
#include <QMap>

#include <memory>
#include <optional>

/// Stops what a removed application leaves running: its helper processes just before its bundle
/// moves, and the jobs of the user's launch agents a removal moved, once they have moved.
class JobStopper final
{
public:
    /// `home` is the user's home folder, whose "Library/LaunchAgents" holds the jobs it may stop.
    JobStopper(std::shared_ptr<const ProcessEnding> ending, QString home);

    /// Ends the processes that run from inside these bundles (real paths), other than the apps
    /// themselves (directly in "Contents/MacOS", which quitting handles); returns their executables.
    QCoro::Task<QStringList> endHelpers(QStringList bundles) const;

    /// How the process of a moved job is told from every other process.
    struct JobProcess {
        /// Where the job's program may run from now: one path, or also the same place inside a
        /// bundle the user moved to the Trash before the removal.
        QStringList executables;
        /// The command line launchd gave it, when the executable alone does not tell: a program
        /// outside what moved (a shell, an interpreter) may be running for someone else too.
        std::optional<QStringList> arguments;

        friend bool operator==(const JobProcess &, const JobProcess &) = default;
    };

    /// The process of each moved user launch agent of `report`, by the moved property list's path,
    /// read from the moved file: a program inside an item the removal moved, by its executable;
    /// any other program the file names, by its executable and its whole command line. `inTrash`
    /// are the real paths of the run's apps that already lay in a Trash: a program the file names
    /// inside a bundle of that name runs from there now, and launchd's command line still names
    /// the place it was started from.
    QMap<QString, JobProcess> movedJobs(const RemovalReport &report, const QStringList &inTrash = {}) const;

    /// Stops the jobs of `movedJobs`; returns the property lists whose job was running.
    QCoro::Task<QStringList> stopMovedJobs(RemovalReport report, QStringList inTrash = {}) const;

private:
    std::shared_ptr<const ProcessEnding> m_ending;
    QString m_agents;
};
