#pragma once

#include "Platform/PluvoEnvironment.h"
#include "Records/RemovalPlan.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class AppListView;
class DetailView;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class RunningAppsWatcher;
class SheetHost;

/// The root view of the window. It owns the list model, lays out the header with the search
/// box, the two panes and the bar, switches the content with the model's phase, hosts the two
/// sheets, takes dropped bundles, and keeps the model fresh when the application becomes active
/// or other applications start or quit.
///
/// Its places for the views of the removal flow:
/// - `barSlot()`: under the panes, shown in `ready` and `removing`; the bottom bar goes there and
///   calls `requestRemoval()`, showing `notice()` (see `noticeChanged()`).
/// - `resultSlot()`: the page shown in `done`, in place of panes and bar; the result view reads
///   the report from the model's phase and calls `startAgain()`.
/// - `confirmSheet()`: presented while `pendingPlan()` is present; its content calls
///   `confirmRemoval()` or `cancelRemoval()` (Escape cancels too).
/// - `accessSheet()`: presented while `showingAccess()`; its content calls `openAccessSettings()`
///   and `dismissAccess()`.
class MainView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainView)

public:
    static constexpr QSize minimumWindowSize {820, 540};
    static constexpr int listWidth = 330;
    /// How long a drop's rejection stays in the bar.
    static constexpr int noticeMs = 3000;

    explicit MainView(PluvoEnvironment::Paths paths, QWidget *parent = nullptr);
    ~MainView() override;

    AppListModel &model() const { return *m_model; }
    const PluvoEnvironment::Paths &paths() const { return m_paths; }

    bool canReadContainers() const { return m_canReadContainers; }
    bool showingAccess() const { return m_showingAccess; }
    const std::optional<RemovalPlan> &pendingPlan() const { return m_pendingPlan; }
    const std::optional<QString> &notice() const { return m_notice; }

    AppListView *listView() const { return m_listView; }
    DetailView *detailView() const { return m_detailView; }
    QLineEdit *searchField() const { return m_searchField; }
    QWidget *currentPage() const;
    QWidget *loadingPage() const { return m_loadingPage; }
    QWidget *panesPage() const { return m_panesPage; }
    QVBoxLayout *barSlot() const { return m_barSlot; }
    QVBoxLayout *resultSlot() const { return m_resultSlot; }
    QWidget *resultPage() const { return m_resultPage; }
    SheetHost *confirmSheet() const { return m_confirmSheet; }
    SheetHost *accessSheet() const { return m_accessSheet; }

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
    /// Opens the system's privacy settings; the sheet stays up.
    void openAccessSettings();
    /// Dropped files: apps join the list and are picked; a refusal shows in the bar for a while.
    void handleDrop(const QStringList &paths);

Q_SIGNALS:
    void noticeChanged();
    void pendingPlanChanged();
    void showingAccessChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildPanes();
    void followPhase();
    void setNotice(std::optional<QString> notice);
    void setShowingAccess(bool shown);
    void setPendingPlan(std::optional<RemovalPlan> plan);
    void becameActive();
    void runningAppsChanged();

    PluvoEnvironment::Paths m_paths;
    bool m_canReadContainers;
    bool m_showingAccess;
    std::unique_ptr<AppListModel> m_model;
    std::optional<RemovalPlan> m_pendingPlan;
    std::optional<QString> m_notice;
    QTimer m_noticeTimer;
    bool m_shownOnce = false;

    QLineEdit *m_searchField = nullptr;
    QStackedWidget *m_phases = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_panesPage = nullptr;
    QWidget *m_resultPage = nullptr;
    AppListView *m_listView = nullptr;
    DetailView *m_detailView = nullptr;
    QVBoxLayout *m_barSlot = nullptr;
    QVBoxLayout *m_resultSlot = nullptr;
    SheetHost *m_confirmSheet = nullptr;
    SheetHost *m_accessSheet = nullptr;
    RunningAppsWatcher *m_runningWatcher = nullptr;
};
