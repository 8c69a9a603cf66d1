#pragma once

#include "Records/RemovalReport.h"
#include "Records/RemovalRequest.h"
#include "Records/RemovalSettings.h"
#include "Removal/ProcessEnding.h"
#include "Removal/SafetyGuard.h"
#include "Removal/Trashing.h"

#include <QCoroTask>
#include <QSet>

#include <functional>
#include <memory>

/// Executes a confirmed removal: skips running applications, vanished and refused paths, trashes
/// all bundles in one batch and then the leftovers of the applications whose bundle went. With a
/// way to end processes, it ends the apps' helpers before their bundles move and stops the jobs of
/// the user's launch agents it moved. With a way to read the settings, it holds the requests
/// against them once more after asking what runs, right before it ends or moves anything.
class Remover final
{
public:
    using RunningQuery = std::function<QCoro::Task<QSet<QString>>()>;
    using SettingsQuery = std::function<RemovalSettings()>;

    Remover(std::shared_ptr<const Trashing> trasher, SafetyGuard safety, RunningQuery running,
        std::shared_ptr<const ProcessEnding> ending = {}, SettingsQuery settings = {});

    /// Every path of every request ends up in the report as trashed, failed or skipped.
    QCoro::Task<RemovalReport> run(QList<RemovalRequest> requests) const;

private:
    static QCoro::Task<RemovalReport> runWith(Remover self, QList<RemovalRequest> requests);
    /// An accepted bundle pinned to its real folder; nothing (recorded in `report`) when that
    /// folder cannot be pinned or fails the rules there.
    std::optional<TrashItem> pinBundle(const QString &path, RemovalReport &report) const;
    /// A kept leftover checked again and pinned; nothing (recorded in `report`) when it went away,
    /// is refused now, or its folder cannot be opened without following a link.
    std::optional<TrashItem> recheckLeftover(const QString &path, RemovalReport &report) const;
    /// Hands one batch to the trasher, records failures in `report` and returns what was trashed.
    QCoro::Task<QStringList> trash(QList<TrashItem> items, RemovalReport &report) const;

    std::shared_ptr<const Trashing> m_trasher;
    SafetyGuard m_safety;
    RunningQuery m_running;
    std::shared_ptr<const ProcessEnding> m_ending;
    SettingsQuery m_settings;
};
