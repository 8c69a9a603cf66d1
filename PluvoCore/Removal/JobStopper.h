#pragma once

#include "Records/RemovalReport.h"
#include "Removal/ProcessEnding.h"

#include <QCoroTask>
#include <QMap>

#include <memory>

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

    /// The program each moved user launch agent of `report` runs, where it runs from now: by the
    /// moved property list's path. Only a program inside an item the removal moved counts, since
    /// anything else (a shell, an interpreter) may be running for someone else.
    QMap<QString, QString> movedJobPrograms(const RemovalReport &report) const;

    /// Stops the jobs of `movedJobPrograms`; returns the property lists whose job was running.
    QCoro::Task<QStringList> stopMovedJobs(RemovalReport report) const;

private:
    std::shared_ptr<const ProcessEnding> m_ending;
    QString m_agents;
};
