// Drops, the removal plan and the removal itself.
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Model/AppListModel.h"
#include "Removal/LeftBehind.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

// Checks each path on its own, so one turned down does not stop those after it. A single accepted
// path decides the answer: with one app picked and one refused the result is added(1) and the
// message is dropped. With none accepted, the message of the last refusal is returned.
QCoro::Task<DropResult> AppListModel::drop(QList<QString> paths)
{
    if (m_phase.kind != Phase::Case::ready)
        co_return DropResult::added(0);

    int added = 0;
    std::optional<QString> message;
    bool inserted = false;
    for (const QString &path : paths) {
        // Anything without the exact suffix is passed over without a message, so a drop of such
        // items alone ends in added(0), not in a rejection.
        if (QFileInfo(path).suffix() != u"app")
            continue;
        if (const std::optional<SafetyRejection> rejection = m_services.safety(path)) {
            message = AppListModel::message(*rejection);
            continue;
        }
        const std::optional<AppIdentity> app = m_services.identify(path);
        if (!app) {
            message = L(u"앱 정보를 읽지 못했습니다"_s, u"Couldn't read this app's information"_s);
            continue;
        }
        // An app already listed keeps its row, with its scan and ticks, and then nothing needs
        // invalidating.
        if (!findRow(app->id())) {
            AppRow row {.app = *app};
            row.lastUsed = m_services.lastUsed(app->url);
            m_rows.append(std::move(row));
            inserted = true;
        }
        // Focus moves before the protection check, so a protected app is still shown in the detail
        // pane though it is not picked.
        m_focused = app->id();
        if (isProtected(*findRow(app->id()))) {
            message = ListWording::protectedNotPicked(app->name);
            continue;
        }
        select(app->id());
        // Counts accepted paths, not new picks: an app that was already picked counts too,
        // although select() leaves it as it is.
        ++added;
    }

    // Under the unused filter a picked app that is in use would be out of sight, so one such pick,
    // even an earlier one, widens the list to all.
    if (m_filter == ListFilter::unused) {
        const QList<AppRow> picked = selectedRows();
        if (std::any_of(picked.cbegin(), picked.cend(), [this](const AppRow &row) { return !isUnused(row); }))
            m_filter = ListFilter::all;
    }
    if (inserted)
        invalidateScans();
    // Read after the invalidation above, so the comparison that follows the awaits reacts only to
    // a later one.
    const quint64 generation = m_scanGeneration;
    Q_EMIT changed();

    QPointer<AppListModel> self(this);
    // A copy, so the model's rows may change while a preparation is suspended. It holds every
    // pick, not just the new ones, because an inserted row empties the sizes of all.
    const QList<AppRow> picked = selectedRows();
    for (const AppRow &row : picked) {
        const QString id = row.id();
        co_await prepare(id);
        // Leaves the loop instead of the coroutine: the caller still gets its result, which from
        // here on needs only locals.
        if (!self)
            break;
    }
    // The new row emptied every row's sizes: the background preparation measures them again,
    // after the picks, unless a load, another invalidation or a removal has since taken over.
    if (self && inserted && m_scanGeneration == generation && m_phase.kind == Phase::Case::ready)
        startBackgroundPrepare();

    if (added > 0)
        co_return DropResult::added(added);
    if (message)
        co_return DropResult::rejected(*message);
    co_return DropResult::added(0);
}

// Only makes the app known as a row; picking and preparing it are left to the caller, who gets the
// id for that.
std::optional<QString> AppListModel::addTrashed(const QString &path)
{
    if (m_phase.kind != Phase::Case::ready)
        return std::nullopt;
    const std::optional<AppIdentity> app = m_services.identify(path);
    if (!app)
        return std::nullopt;
    // Marked even when the row is already listed, since this mark is what makes makeRemovalPlan()
    // leave the bundle out of its candidates.
    m_inTrash.insert(app->id());
    if (!findRow(app->id())) {
        AppRow row {.app = *app};
        row.lastUsed = m_services.lastUsed(app->url);
        m_rows.append(std::move(row));
        invalidateScans();
    }
    return app->id();
}

// Turns the picks into requests. canRemove() has already made sure that the phase is ready,
// something is picked and every picked row has its scan.
std::optional<RemovalPlan> AppListModel::makeRemovalPlan() const
{
    if (!canRemove())
        return std::nullopt;
    RemovalPlan plan;
    for (const AppRow &row : selectedRows()) {
        QStringList candidates;
        if (!isInTrash(row))
            candidates.append(row.app.url);
        if (row.scan) {
            for (const Leftover &item : row.scan->items)
                candidates.append(item.url);
            for (const RelatedLeftover &item : row.scan->related)
                candidates.append(item.url);
        }
        const QSet<QString> checked = row.checkedPaths();
        QStringList taken;
        QStringList excluded;
        // Exclusion is tested before the tick. With the bundle and a cache ticked, a log unticked
        // and a ticked folder excluded, the bundle and the cache are taken, the folder counts as
        // excluded and the log enters neither list.
        for (const QString &path : candidates) {
            if (PlanVetting::isExcluded(path, m_excluded))
                excluded.append(path);
            else if (checked.contains(path))
                taken.append(path);
        }
        // An app kept in place keeps what it left behind too, as vetting keeps it when it runs.
        if (checked.contains(row.app.url) && excluded.contains(row.app.url))
            continue;
        plan.add(row, taken);
        if (!taken.isEmpty())
            plan.leftOut.insert(LeftBehind::keyOf(row.app), LeftBehind::outOf(row, taken, excluded));
    }
    // Picks can all drop out above, for instance when each one's bundle is excluded; the caller
    // then gets no plan instead of an empty one.
    if (plan.requests.isEmpty())
        return std::nullopt;
    return plan;
}

// Asks for the settings on every call, so the same plan can come out differently when they changed
// between its confirmation and the removal.
VettedPlan AppListModel::vetPlan(const RemovalPlan &plan) const
{
    const RemovalSettings settings
        = m_services.settings ? m_services.settings() : RemovalSettings {.protectedIDs = m_protected};
    return PlanVetting::vet(plan, settings);
}

bool AppListModel::isBeingRemoved(const QString &id) const
{
    // Only a removal under way holds apps here: every other phase empties the set.
    return m_removing.contains(id);
}

// Keeps two plans apart: the vetted one decides what moves and how much is counted, the given one
// what the person is told.
QCoro::Task<> AppListModel::remove(RemovalPlan given)
{
    if (m_phase.kind != Phase::Case::ready)
        co_return;
    const VettedPlan vetted = vetPlan(given);
    // The plan as asked for says whether this resets apps; vetting may take whole apps out of it.
    const QStringList resetApps = given.reset ? given.appNames : QStringList();
    // A refusal goes from ready straight to done; neither the remover nor the journal is called.
    if (!vetted.refusal.isEmpty()) {
        setPhase(Phase::done(PlanVetting::refusedReport(given.requests, vetted.refusal), 0, std::nullopt, resetApps));
        co_return;
    }
    const RemovalPlan plan = vetted.plan;
    QPointer<AppListModel> self(this);
    QSet<QString> removing;
    for (const RemovalRequest &request : plan.requests)
        removing.insert(request.app.url);
    // Filled before the phase changes, so that views reacting to the new phase already find the
    // apps in isBeingRemoved().
    m_removing = removing;
    setPhase(Phase::removing());
    // Background walks would otherwise go on measuring files while they are being moved.
    cancelBackgroundPrepare();

    // Held by value: the journal is written even when the model went away during the removal.
    const RemovalJournaling journaling = m_services.journal;
    RemovalReport report;
    // When vetting took everything out the remover is not called, yet the report still goes on to
    // the journal and the done phase with what was dropped.
    if (!plan.requests.isEmpty()) {
        QCoro::Task<RemovalReport> running = m_services.remover(plan.requests);
        report = co_await std::move(running);
    }
    // Merged before the next steps because both the left-behind list and the journal are made from
    // this report.
    report.skipped.insert(vetted.dropped);
    // The plan as confirmed, so that what the re-check dropped is told too.
    report.leftBehind = LeftBehind::of(given, report);
    std::optional<QString> journal;
    if (journaling) {
        QCoro::Task<std::optional<QString>> writing = journaling(report);
        journal = co_await std::move(writing);
    }
    if (!self)
        co_return;
    // Adds up only what reached the Trash, at the sizes in the plan: of 300 and 200 bytes planned
    // with only the first moved, 300 is shown. A path without a known size adds 0.
    qint64 moved = 0;
    for (const QString &path : report.trashed)
        moved += plan.sizes.value(path, 0);
    setPhase(Phase::done(report, moved, journal, resetApps));
}

QString AppListModel::message(SafetyRejection rejection)
{
    switch (rejection) {
    case SafetyRejection::systemApp:
        return L(u"macOS에 포함된 앱은 지울 수 없습니다"_s, u"Apps that are part of macOS can't be removed"_s);
    case SafetyRejection::diskImage:
        return L(u"디스크 이미지 안의 앱은 지울 수 없습니다"_s, u"Apps inside a disk image can't be removed"_s);
    // These are listed instead of caught by a default, so the compiler can warn when a new
    // rejection has no case here.
    case SafetyRejection::outsideAllowedRoots:
    case SafetyRejection::isLocationItself:
    case SafetyRejection::symlinkEscapes:
    case SafetyRejection::protectedPath:
        break;
    }
    return L(u"이 항목은 지울 수 없습니다"_s, u"This item can't be removed"_s);
}
