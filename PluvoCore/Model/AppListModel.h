#pragma once

#include "Model/MeasuredSizes.h"
#include "Model/PlanVetting.h"
#include "Records/AppListPhase.h"
#include "Records/AppRow.h"
#include "Records/DropResult.h"
#include "Records/ListFilter.h"
#include "Records/ListSort.h"
#include "Records/RemovalPlan.h"
#include "Records/RemovalSettings.h"
#include "Records/SafetyRejection.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <stop_token>

/// The one observable model of the window: the applications with all that is known about each,
/// the user's picks and focus, the filter and the phase. It reaches the system only through the
/// services handed to it, and lives on the GUI thread; `changed()` tells views to redraw.
class AppListModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppListModel)

public:
    using Phase = AppListPhase;

    using AppsQuery = std::function<QCoro::Task<QList<AppIdentity>>()>;
    /// The leftover search over one reading of the Library (`LibrarySnapshot::scan`, with the
    /// related items of `RelatedClaims`): its others are the known applications at other paths.
    /// Synchronous, run off the GUI thread.
    using LeftoverSearch = std::function<LeftoverScan(const AppIdentity &app)>;
    /// Reads the Library once for every known application and returns the search that answers
    /// from that reading (`LibrarySnapshot`). Synchronous, run off the GUI thread.
    using LeftoverFinding = std::function<LeftoverSearch(const QList<AppIdentity> &known)>;
    /// The allocated sizes of several items, in the order given, measured side by side. Once
    /// `stop` is requested it may end early with partial sizes, which the model drops.
    using Sizer = MeasuredSizes::Sizer;
    /// Executes a removal (`Remover::run`).
    using RemovalRunning = std::function<QCoro::Task<RemovalReport>(QList<RemovalRequest> requests)>;
    using RunningQuery = std::function<QCoro::Task<QSet<QString>>()>;
    /// The application folders that the last reading of `catalog` and `owners` could not list.
    using FoldersQuery = std::function<QStringList()>;
    using Identify = std::function<std::optional<AppIdentity>(const QString &path)>;
    /// The application rules of the safety guard (`SafetyGuard::checkApp`): empty when accepted.
    using AppCheck = std::function<std::optional<SafetyRejection>(const QString &path)>;
    using LastUsed = std::function<std::optional<QDateTime>(const QString &path)>;
    using Clock = std::function<QDateTime()>;
    using BackgroundQuery = std::function<QCoro::Task<QSet<QString>>(QList<AppIdentity> apps)>;
    /// Records a finished removal so that it can be put back: the journal's path, or nothing when
    /// none was written.
    using RemovalJournaling = std::function<QCoro::Task<std::optional<QString>>(RemovalReport report)>;
    /// Reads the person's settings files as they are now (small, bounded reads).
    using SettingsQuery = std::function<RemovalSettings()>;

    /// Everything the model needs from outside. All functions must be safe to call from any thread;
    /// asynchronous ones must not rely on captures after their first suspension.
    struct Services {
        AppsQuery catalog;
        AppsQuery owners;
        /// Asked once both have answered; none tells of none.
        FoldersQuery unreadableFolders;
        LeftoverFinding finder;
        Sizer sizer;
        RemovalRunning remover;
        RunningQuery running;
        Identify identify;
        AppCheck safety;
        LastUsed lastUsed;
        Clock now = &QDateTime::currentDateTimeUtc;
        BackgroundQuery backgroundActive;
        /// Awaited after every removal, before the report is shown; none keeps no journal.
        RemovalJournaling journal;
        /// Read when a plan is vetted; none keeps no settings beyond `setProtected`.
        SettingsQuery settings;
    };

    struct Counts {
        qint64 unused = 0;
        qint64 all = 0;
        friend bool operator==(const Counts &, const Counts &) = default;
    };
    struct Summary {
        qint64 apps = 0;
        qint64 bytes = 0;
        friend bool operator==(const Summary &, const Summary &) = default;
    };

    explicit AppListModel(Services services, QObject *parent = nullptr);
    ~AppListModel() override;

    const QList<AppRow> &rows() const { return m_rows; }
    const QString &query() const { return m_query; }
    const QSet<QString> &selected() const { return m_selected; }
    const QStringList &pickOrder() const { return m_pickOrder; }
    const std::optional<QString> &focused() const { return m_focused; }
    const Phase &phase() const { return m_phase; }
    ListFilter filter() const { return m_filter; }
    /// The order of the visible rows; `name` keeps the list's own order (the catalog's, the unused
    /// list oldest first).
    ListSort sort() const { return m_sort; }
    /// The applications found at the last load that may own leftovers, listed or not.
    const QList<AppIdentity> &ownerApps() const { return m_ownerApps; }
    /// The application folders the last load could not list: the apps they hold are unknown, so
    /// nothing may be taken as gone while there are any.
    const QStringList &unreadableFolders() const { return m_unreadableFolders; }

    void setQuery(const QString &query);

    // Loading and preparation.
    QCoro::Task<> load();
    /// Reads the list again, as `load()` does, when apps came or went while it was shown, and
    /// keeps what the user chose: the picks of the apps still there, in their order, the focus
    /// and the ticks; then prepares the rows again, picks first.
    QCoro::Task<> reload();
    void startBackgroundPrepare();
    QCoro::Task<> prepare(QString id);
    /// Whether a preparation measures what it finds, or only finds it (a row then has no sizes).
    enum class Sizing { measured, skipped };
    /// Prepares the given rows as the background preparation does: one stored after the other in
    /// the given order, each next row's work started while the one before it is measured.
    QCoro::Task<> prepareInOrder(QStringList ids, Sizing sizing = Sizing::measured);
    /// Finds the leftovers of the given rows, then measures everything they found in one walk, each
    /// path once, and stores the rows in the given order when it ends: the fastest way to have every
    /// size, for a caller that shows nothing before all are there.
    QCoro::Task<> prepareTogether(QStringList ids);
    QStringList prepareOrder() const;
    void replaceFinder(LeftoverFinding finder);
    QCoro::Task<> refreshRunning();

    // Derived state for the views.
    QList<AppRow> visibleRows() const;
    /// Whether the query, trimmed of spaces and tabs, searches; the filter is set aside meanwhile.
    bool isSearching() const;
    bool isUnused(const AppRow &row) const;
    std::optional<qint64> monthsSinceUse(const AppRow &row) const;
    Counts counts() const;
    Summary unusedSummary() const;
    /// How many of the unused apps are protected: "Select all" leaves them out.
    qint64 protectedUnusedCount() const;
    bool isSizingUnused() const;
    Summary selectedSummary() const;
    bool isScanningSelection() const;
    bool canRemove() const;
    /// Whether the removal under way takes something of this app: its row fades meanwhile. A
    /// removal of other items (leftovers of removed apps, an app moved to the Trash by hand)
    /// takes nothing of the apps picked in the list.
    bool isBeingRemoved(const QString &id) const;
    std::optional<AppRow> focusedRow() const;
    QList<AppRow> detailRows() const;

    // Picking, focus, filter and ticks.
    void toggle(const QString &id);
    void setFilter(ListFilter filter);
    /// Orders the visible rows anew; picks, focus, ticks and the filter stay.
    void setSort(ListSort sort);
    void selectAllUnused();
    void focus(const QString &id);
    void setChecked(const QString &path, const QString &rowId, bool checked);

    // Protected apps: never picked, left out of "Select all"; a pick already made is dropped.
    void setProtected(QSet<QString> bundleIDs);
    const QSet<QString> &protectedIDs() const { return m_protected; }
    bool isProtected(const AppRow &row) const;
    // Items never to offer again: never planned, nor anything inside them.
    void setExcluded(QStringList paths);
    const QStringList &excludedPaths() const { return m_excluded; }
    /// Whether `path` is one of the items never to offer, or lies inside one.
    bool isExcluded(const QString &path) const;
    /// The size of what a removal of `row` would move: its ticked paths, less the excluded ones.
    qint64 plannedBytes(const AppRow &row) const;

    // Drops and removal.
    QCoro::Task<DropResult> drop(QList<QString> paths);
    /// Adds a bundle that already lies in the Trash as a row, so that its leftovers are found and
    /// moved like any app's; the bundle itself is never planned. The row's id, or nothing when the
    /// bundle cannot be read.
    std::optional<QString> addTrashed(const QString &path);
    bool isInTrash(const AppRow &row) const { return m_inTrash.contains(row.id()); }
    /// The leftovers of an app outside the list, such as one just moved to the Trash, found and
    /// measured as a row's are, on a reading of the Library whose known apps are those still on
    /// disk (the list may still hold the app at the place it left). Nothing when the model went.
    QCoro::Task<std::optional<AppRow>> inspect(AppIdentity app);
    std::optional<RemovalPlan> makeRemovalPlan() const;
    /// `plan` held against the settings as they are now: every way of removing calls it when the
    /// plan is confirmed, and `remove` calls it again right before anything moves.
    VettedPlan vetPlan(const RemovalPlan &plan) const;
    /// Moves what is left of `plan` once vetted; what vetting took out is reported as skipped, and
    /// settings that cannot be read fail every path with their problem and move nothing.
    QCoro::Task<> remove(RemovalPlan plan);

Q_SIGNALS:
    void changed();
    /// A row's leftover search and size walk start (for measuring how often that happens).
    void preparing(const QString &id);

private:
    struct Preparation;
    struct Preparing;
    static QCoro::Task<Preparation> measure(QFuture<LeftoverSearch> library, AppIdentity app, Sizer sizer,
        std::stop_token stop, std::shared_ptr<MeasuredSizes> measured = nullptr);
    static QCoro::Task<> walkPreparation(
        QPointer<AppListModel> model, QStringList ids, std::stop_token stop, Sizing sizing = Sizing::measured);
    std::optional<Preparing> beginPreparing(const QString &id, Sizing sizing = Sizing::measured);
    void store(const Preparing &preparing, const Preparation &result);
    void raiseScanGeneration();
    /// Reads the apps and their states into new rows, leaving the phase at loading; false when
    /// the model went or a newer load took over.
    QCoro::Task<bool> readRows();

    AppRow *findRow(const QString &id);
    const AppRow *findRow(const QString &id) const;
    QList<AppRow> unusedRows() const;
    QList<AppRow> selectedRows() const;
    QFuture<LeftoverSearch> librarySearch();
    void select(const QString &id);
    void setPhase(Phase phase);
    void cancelBackgroundPrepare();
    void invalidateScans();
    bool acceptRunning(quint64 ticket, const QSet<QString> &running);
    QCoro::Task<> prepareFocused(QString id, quint64 ticket);
    static QString message(SafetyRejection rejection);

    Services m_services;

    QList<AppRow> m_rows;
    QString m_query;
    QSet<QString> m_selected;
    QSet<QString> m_removing; ///< the apps of the removal under way
    QStringList m_pickOrder;
    std::optional<QString> m_focused;
    Phase m_phase;
    ListFilter m_filter = ListFilter::all;
    ListSort m_sort = ListSort::name;

    std::optional<std::stop_source> m_backgroundWork;
    QList<AppIdentity> m_ownerApps;
    QStringList m_unreadableFolders;
    quint64 m_scanGeneration = 0;
    /// Requested whenever the generation is raised: the walks of older generations stop early.
    std::stop_source m_generationStop;
    /// What the current scan generation measured, and is measuring.
    std::shared_ptr<MeasuredSizes> m_measured = std::make_shared<MeasuredSizes>();
    /// Raised by every load; an older load that finishes after a newer one publishes nothing.
    quint64 m_loadGeneration = 0;
    /// Every running-set query takes the next ticket; a set applies only when no newer one has.
    quint64 m_runningTicket = 0;
    quint64 m_runningShown = 0;
    /// Every focus takes the next ticket; only the newest prepares its row once the focus rests.
    quint64 m_focusTicket = 0;
    /// The row whose focus has not settled yet.
    std::optional<QString> m_focusSettling;
    QSet<QString> m_runningSet;
    QSet<QString> m_protected;
    QStringList m_excluded;
    QSet<QString> m_inTrash; ///< ids of rows whose bundle lies in the Trash

    /// The Library reading every scan of one generation answers from, started by the first of them.
    struct LibraryReading {
        quint64 generation = 0;
        QFuture<LeftoverSearch> search;
    };
    std::optional<LibraryReading> m_library;
};
