#pragma once

#include "Leftovers/FullDiskAccessProbe.h"
#include "Platform/PluvoEnvironment.h"
#include "Records/RemovalPlan.h"
#include "Views/BottomBar.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <stop_token>

class Announcer;
class AppFoldersWatcher;
class AppListView;
class QAction;
class DetailView;
class ExclusionController;
class OrphansView;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class ResetController;
class ResultView;
class RunningAppsWatcher;
class SheetHost;
class TrashWatcher;
class TrashedAppsSheet;

/// The root view of the window. It owns the list model, lays out the header with the search
/// box, the two panes and the bar, switches the content with the model's phase, hosts the two
/// sheets, takes dropped bundles, and keeps the model fresh when the application becomes active
/// or other applications start or quit.
///
/// The bottom bar sits under the panes in `ready` and `removing`; the result screen takes the
/// place of panes and bar in `done`. The confirmation sheet is up while `pendingPlan()` is
/// present, the Full Disk Access sheet while `showingAccess()`.
class MainView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainView)

public:
    static constexpr QSize minimumWindowSize {820, 540};
    static constexpr int listWidth = 330;
    /// How long a drop's rejection stays in the bar.
    static constexpr int noticeMs = 3000;

    /// `listing` lists one probed folder for the Full Disk Access probe; it runs on a pool thread.
    explicit MainView(PluvoEnvironment::Paths paths,
        FullDiskAccessProbe::Listing listing = FullDiskAccessProbe::listFolder, QWidget *parent = nullptr);
    ~MainView() override;

    AppListModel &model() const { return *m_model; }
    const PluvoEnvironment::Paths &paths() const { return m_paths; }

    bool canReadContainers() const { return m_canReadContainers; }
    bool showingAccess() const { return m_showingAccess; }
    const std::optional<RemovalPlan> &pendingPlan() const { return m_pendingPlan; }
    const std::optional<QString> &notice() const { return m_notice; }

    /// The panes and the bar are built on a turn of the event loop after the loading page is
    /// first painted, or when the list is ready if that comes first; null until then.
    AppListView *listView() const { return m_listView; }
    DetailView *detailView() const { return m_detailView; }
    QLineEdit *searchField() const { return m_searchField; }
    QWidget *currentPage() const;
    QWidget *loadingPage() const { return m_loadingPage; }
    QWidget *panesPage() const { return m_panesPage; }
    BottomBar *bottomBar() const { return m_bottomBar; }
    QWidget *resultPage() const { return m_resultPage; }
    /// The leftovers of removed apps, shown in place of the panes while asked for.
    OrphansView *orphansView() const { return m_orphansView; }
    /// The result screen once it shows, while the phase is `done`; else null.
    ResultView *resultView() const { return currentPage() == m_resultPage ? m_resultView : nullptr; }
    SheetHost *confirmSheet() const { return m_confirmSheet; }
    SheetHost *accessSheet() const { return m_accessSheet; }
    /// The sheet about apps moved to the Trash by hand that left files, while it is up.
    TrashedAppsSheet *trashedSheet() const;
    TrashWatcher *trashWatcher() const { return m_trashWatcher; }
    /// The menu command that shows the leftovers of removed apps; on only while the list is ready.
    QAction *orphansAction() const { return m_orphansAction; }
    /// Says outcomes to assistive technology: every notice, protecting and releasing an app.
    Announcer *announcer() const { return m_announcer; }
    /// Offers and runs the reset of one app from its row.
    ResetController *resetController() const { return m_reset; }
    /// Puts the items chosen never to be offered on their list.

public Q_SLOTS:
    /// The bar's remove action: the model's plan becomes the pending plan (none, no sheet).
    void requestRemoval();
    /// The confirmation: clears the pending plan and runs the removal.
    void confirmRemoval();
    void cancelRemoval();
    /// The result screen's action: loads the list again and prepares it.
    void startAgain();
    void showAccess();
    void dismissAccess();
    /// Dropped files: apps join the list and are picked; a refusal shows in the bar for a while.
    void handleDrop(const QStringList &paths);
    /// Protects the row's app, or stops protecting it, in the settings file first and then in
    /// the list; a file that cannot be written or read as ours shows in the bar and changes nothing.
    void setProtection(const QString &id, bool protect);
    /// Bundles that arrived in a Trash: those whose identifier no installed app has are scanned,
    /// and the ones that left something are offered in one sheet.
    void handleTrashArrivals(const QStringList &bundles);
    /// The row's "Quit": asks the current user's processes of the app in this tree to quit, says
    /// what was done, and looks at the running state again a second later.
    void quitApp(const QString &id);
    /// The application menu's command: searches for leftovers of removed apps and shows them in
    /// place of the panes, until "Back to the list" or a removal.
    void showOrphans();
    void hideOrphans();

Q_SIGNALS:
    void noticeChanged();
    void pendingPlanChanged();
    void showingAccessChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// Whether the settings as they are now forbid any removal; the notice then says why.
    bool refusesRemoval(const RemovalPlan &plan);
    /// Takes the items never to offer from their list; a list that cannot be read shows its problem.
    void readExclusions();
    /// Hands the items never to offer to the model and to the views that list items of their own.
    void applyExclusions(const QStringList &paths);
    QWidget *buildHeader();
    QWidget *buildPanes();
    void ensurePanes();
    void followPhase();
    void placeFocus();
    /// A sheet that nothing opened (the one at start) leaves the focus where the screen's work starts.
    void focusAfterSheet();
    void showResultInTurns();
    void showResult();
    void setNotice(std::optional<QString> notice, BottomBar::Tone tone = BottomBar::Tone::warning);
    /// Shows a refusal or a failure in the bar and announces it.
    void showNotice(const QString &notice);
    /// The same for what was done as asked (an item excluded, an app asked to quit): not a warning.
    void showInfo(const QString &info);
    void presentNotice(const QString &notice, BottomBar::Tone tone);
    void applyProtected(const QStringList &bundleIDs);
    bool isInstalled(const QString &bundleID) const;
    void showTrashed(QList<AppRow> rows);
    void closeTrashed();
    void setShowingAccess(bool shown);
    void setPendingPlan(std::optional<RemovalPlan> plan);
    void becameActive();
    /// Apps came or went in the Applications folders: the list is read again, keeping the picks,
    /// once nothing is under way that the new list could pull from under the user.
    void appFoldersChanged();
    void runningAppsChanged();

    PluvoEnvironment::Paths m_paths;
    FullDiskAccessProbe::Listing m_listing;
    bool m_canReadContainers = true;
    bool m_showingAccess = false;
    /// Ends the model's size walks when the window goes, so that none outlives it.
    std::stop_source m_walks;
    std::unique_ptr<AppListModel> m_model;
    std::optional<RemovalPlan> m_pendingPlan;
    std::optional<QString> m_notice;
    BottomBar::Tone m_noticeTone = BottomBar::Tone::warning;
    QTimer m_noticeTimer;
    bool m_shownOnce = false;

    QLineEdit *m_searchField = nullptr;
    QStackedWidget *m_phases = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_panesPage = nullptr;
    bool m_panesPending = false;
    QWidget *m_resultPage = nullptr;
    AppListView *m_listView = nullptr;
    DetailView *m_detailView = nullptr;
    BottomBar *m_bottomBar = nullptr;
    QVBoxLayout *m_resultSlot = nullptr;
    ResultView *m_resultView = nullptr;
    SheetHost *m_confirmSheet = nullptr;
    SheetHost *m_accessSheet = nullptr;
    RunningAppsWatcher *m_runningWatcher = nullptr;
    TrashWatcher *m_trashWatcher = nullptr;
    SheetHost *m_trashedHost = nullptr;
    OrphansView *m_orphansView = nullptr;
    bool m_showingOrphans = false;
    QAction *m_orphansAction = nullptr;
    Announcer *m_announcer = nullptr;
    AppFoldersWatcher *m_appFolders = nullptr;
    QTimer m_reloadRetry; ///< while a reload waits for a sheet or the orphans view to go
    QTimer m_resultShowing; ///< from building the result screen to showing it
    ResetController *m_reset = nullptr;
    ExclusionController *m_exclusions = nullptr;
    QSet<QString> m_removedIDs; ///< bundle identifiers of the apps our removals moved to the Trash
};
