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
        QString executable; ///< the job's program, where it runs from now
        /// The command line launchd gave it, when the executable alone does not tell: a program
        /// outside what moved (a shell, an interpreter) may be running for someone else too.
        std::optional<QStringList> arguments;

        friend bool operator==(const JobProcess &, const JobProcess &) = default;
    };

    /// The process of each moved user launch agent of `report`, by the moved property list's path,
    /// read from the moved file: a program inside an item the removal moved, by its executable;
    /// any other program the file names, by its executable and its whole command line.
    QMap<QString, JobProcess> movedJobs(const RemovalReport &report) const;

    /// Stops the jobs of `movedJobs`; returns the property lists whose job was running.
    QCoro::Task<QStringList> stopMovedJobs(RemovalReport report) const;

private:
    std::shared_ptr<const ProcessEnding> m_ending;
    QString m_agents;
};
