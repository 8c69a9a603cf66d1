#pragma once

#include "Platform/Alerting.h"
#include "Platform/UpdateCheck.h"

#include <QAction>
#include <QPointer>

#include <memory>

class AppUpdater;

/// The application menu's "Check for Updates…" command: enabled while the updater can check,
/// it starts a check and tells the user how it ended, opening the release's page on request.
class CheckForUpdatesView final : public QAction
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckForUpdatesView)

public:
    CheckForUpdatesView(AppUpdater &updater, std::shared_ptr<Alerting> alerts, QObject *parent = nullptr);

private:
    void tell(const UpdateCheck &check);

    QPointer<AppUpdater> m_updater;
    std::shared_ptr<Alerting> m_alerts;
};
