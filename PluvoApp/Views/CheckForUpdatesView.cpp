/*
 * Ties a menu action to the updater: triggering it starts a check, and the checked signal brings
 * the result back to tell(), which shows an alert. The alerts object must not be null, as tell()
 * uses it unconditionally.
 */
#include "Views/CheckForUpdatesView.h"

#include "Platform/AppUpdater.h"
#include "Platform/UpdateCopy.h"

#include <QDesktopServices>
#include <QUrl>

CheckForUpdatesView::CheckForUpdatesView(AppUpdater &updater, std::shared_ptr<Alerting> alerts, QObject *parent)
    : QAction(UpdateCopy::checkMenu(), parent)
    , m_updater(&updater)
    , m_alerts(std::move(alerts))
{
    setMenuRole(QAction::ApplicationSpecificRole);
    // The signal reports only later changes, so the starting state is read here.
    setEnabled(updater.canCheck());
    connect(&updater, &AppUpdater::canCheckChanged, this, &QAction::setEnabled);
    connect(&updater, &AppUpdater::checked, this, &CheckForUpdatesView::tell);
    connect(this, &QAction::triggered, this, [this] {
        if (m_updater)
            m_updater->checkForUpdates();
    });
}

void CheckForUpdatesView::tell(const UpdateCheck &check)
{
    const int chosen = m_alerts->show(UpdateCopy::alert(check));
    // The page opens only for an available update that has one, and only on answer 0.
    if (check.kind == UpdateCheck::Case::available && !check.page.isEmpty() && chosen == 0)
        QDesktopServices::openUrl(QUrl(check.page));
}
