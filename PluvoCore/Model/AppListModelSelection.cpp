// Filter, search, picks, focus and ticks of the list model.
#include "Model/AppListModel.h"
#include "Model/ListOrder.h"
#include "Model/NameSearch.h"
#include "Model/UnusedPolicy.h"

#include <QCoroTimer>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <chrono>

// Works on copies, so sorting what is shown leaves the model's own row order alone.
QList<AppRow> AppListModel::visibleRows() const
{
    const QString query = NameSearch::trimmed(m_query);
    QList<AppRow> shown;
    if (!query.isEmpty()) {
        // Folded once here, as every row's name is matched against the same folded query.
        const QString folded = NameSearch::folded(query);
        for (const AppRow &row : m_rows) {
            if (NameSearch::matches(row.app.name, folded))
                shown.append(row);
        }
    } else {
        shown = m_filter == ListFilter::unused ? unusedRows() : m_rows;
    }
    ListOrder::sort(shown, m_sort);
    return shown;
}

bool AppListModel::isSearching() const
{
    return !NameSearch::trimmed(m_query).isEmpty();
}

bool AppListModel::isUnused(const AppRow &row) const
{
    // Running and active in the background count alike as being in use.
    return UnusedPolicy::isUnused(row.lastUsed, row.isRunning || row.isActiveInBackground, m_services.now());
}

std::optional<qint64> AppListModel::monthsSinceUse(const AppRow &row) const
{
    if (!row.lastUsed)
        return std::nullopt;
    return UnusedPolicy::monthsSince(*row.lastUsed, m_services.now());
}

QList<AppRow> AppListModel::unusedRows() const
{
    QList<AppRow> unused;
    for (const AppRow &row : m_rows) {
        if (isUnused(row))
            unused.append(row);
    }
    // Apps without a last use come first, then the oldest: 2023, none and 2021 become none, 2021,
    // 2023. Two without a date compare as equal, and the stable sort keeps them in list order.
    std::stable_sort(unused.begin(), unused.end(), [](const AppRow &a, const AppRow &b) {
        if (!a.lastUsed || !b.lastUsed)
            return !a.lastUsed && b.lastUsed;
        return *a.lastUsed < *b.lastUsed;
    });
    return unused;
}

// Returns the picks in list order; detailRows() is the one that follows the order of picking.
QList<AppRow> AppListModel::selectedRows() const
{
    QList<AppRow> picked;
    for (const AppRow &row : m_rows) {
        if (m_selected.contains(row.id()))
            picked.append(row);
    }
    return picked;
}

AppListModel::Counts AppListModel::counts() const
{
    return {.unused = unusedRows().size(), .all = m_rows.size()};
}

AppListModel::Summary AppListModel::unusedSummary() const
{
    Summary summary;
    for (const AppRow &row : unusedRows()) {
        ++summary.apps;
        summary.bytes += row.totalBytes();
    }
    return summary;
}

qint64 AppListModel::protectedUnusedCount() const
{
    const QList<AppRow> unused = unusedRows();
    return std::count_if(unused.cbegin(), unused.cend(), [this](const AppRow &row) { return isProtected(row); });
}

// While this holds, the bytes of unusedSummary() are not final. Without unused apps it is false.
bool AppListModel::isSizingUnused() const
{
    const QList<AppRow> unused = unusedRows();
    return std::any_of(unused.cbegin(), unused.cend(), [](const AppRow &row) { return !row.scan; });
}

AppListModel::Summary AppListModel::selectedSummary() const
{
    Summary summary;
    for (const AppRow &row : selectedRows()) {
        ++summary.apps;
        summary.bytes += plannedBytes(row);
    }
    return summary;
}

bool AppListModel::isScanningSelection() const
{
    const QList<AppRow> picked = selectedRows();
    return std::any_of(picked.cbegin(), picked.cend(), [](const AppRow &row) { return !row.scan; });
}

bool AppListModel::canRemove() const
{
    // The empty selection needs its own test, because isScanningSelection() is false when nothing
    // is picked.
    return m_phase.kind == Phase::Case::ready && !m_selected.isEmpty() && !isScanningSelection();
}

std::optional<AppRow> AppListModel::focusedRow() const
{
    if (!m_focused)
        return std::nullopt;
    // The focused id may name a row that is no longer listed; that reads as no focus.
    if (const AppRow *row = findRow(*m_focused))
        return *row;
    return std::nullopt;
}

QList<AppRow> AppListModel::detailRows() const
{
    QStringList ids = m_pickOrder;
    // A focused row that is not picked comes last, after the picks; a picked one is already in the
    // list.
    if (m_focused && !m_selected.contains(*m_focused))
        ids.append(*m_focused);
    // One pass over the rows: the detail pane asks on every change, with up to every row picked.
    QHash<QString, const AppRow *> byId;
    byId.reserve(ids.size());
    // A null entry marks an id as wanted but not yet found; ids that stay null are left out below.
    for (const QString &id : std::as_const(ids))
        byId.insert(id, nullptr);
    for (const AppRow &row : m_rows) {
        const auto wanted = byId.find(row.id());
        // The first row with an id wins. The pointers stay valid because the rows are not changed
        // before the copies are made.
        if (wanted != byId.end() && !*wanted)
            *wanted = &row;
    }
    QList<AppRow> shown;
    shown.reserve(ids.size());
    for (const QString &id : std::as_const(ids)) {
        if (const AppRow *row = byId.value(id))
            shown.append(*row);
    }
    return shown;
}

// Keeps the set and the pick order in step, each id once in both. It does not look at protection,
// so callers check that first.
void AppListModel::select(const QString &id)
{
    if (m_selected.contains(id))
        return;
    m_selected.insert(id);
    m_pickOrder.append(id);
}

void AppListModel::toggle(const QString &id)
{
    if (m_phase.kind != Phase::Case::ready || !findRow(id))
        return;
    if (m_selected.contains(id)) {
        m_selected.remove(id);
        m_pickOrder.removeAll(id);
        // Unpicking clears the focus only when it rests on this very row.
        if (m_focused == id)
            m_focused.reset();
        Q_EMIT changed();
        return;
    }
    // Tested after the unpicking branch, so protection blocks only new picks. The row exists, as
    // the first check showed.
    if (isProtected(*findRow(id)))
        return;
    select(id);
    m_focused = id;
    // A pick prepares at once, and supersedes a focus still settling on the same row, which would
    // prepare it a second time.
    if (m_focusSettling == id)
        ++m_focusTicket;
    Q_EMIT changed();
    // Not awaited: a QCoro task starts at once and runs on after the returned object is dropped.
    prepare(id);
}

void AppListModel::setFilter(ListFilter filter)
{
    m_filter = filter;
    Q_EMIT changed();
}

void AppListModel::setSort(ListSort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    Q_EMIT changed();
}

namespace {

namespace Config {
// How long the focus must rest on a row before its files are looked for: arrow keys pass over
// rows faster than that, and only the row they stop at is prepared.
constexpr std::chrono::milliseconds focusSettle {150};
} // namespace Config

// The pointer and the ids are taken by value because the coroutine outlives the call that started
// it. The model is checked before each row, as it may go away during any of the waits.
QCoro::Task<> prepareEach(QPointer<AppListModel> model, QStringList ids)
{
    for (const QString &id : ids) {
        if (model)
            co_await model->prepare(id);
    }
}
} // namespace

void AppListModel::selectAllUnused()
{
    if (m_phase.kind != Phase::Case::ready)
        return;
    // In the order the list shows them, so the focus lands on the first row the user sees.
    QList<AppRow> unused = unusedRows();
    ListOrder::sort(unused, m_sort);
    QStringList ids;
    for (const AppRow &row : std::as_const(unused)) {
        if (!isProtected(row))
            ids.append(row.id());
    }
    // All picks are made before the first preparation starts, so views see the whole selection at
    // once. Rows picked earlier keep their place in the pick order.
    for (const QString &id : ids)
        select(id);
    if (!m_focused && !ids.isEmpty())
        m_focused = ids.first();
    Q_EMIT changed();
    prepareEach(QPointer<AppListModel>(this), ids);
}

void AppListModel::focus(const QString &id)
{
    if (!findRow(id))
        return;
    m_focused = id;
    // Lets toggle() see that a preparation of this row is still waiting.
    m_focusSettling = id;
    Q_EMIT changed();
    // The newest call holds the highest ticket: three quick focuses taking 5, 6 and 7 leave the
    // counter at 7, so when their waits end only the third prepares its row.
    prepareFocused(id, ++m_focusTicket);
}

QCoro::Task<> AppListModel::prepareFocused(QString id, quint64 ticket)
{
    QPointer<AppListModel> self(this);
    const auto settle = Config::focusSettle;
    co_await QCoro::sleepFor(settle);
    // A later focus supersedes this one, also on the same row: one preparation per resting place.
    if (!self || ticket != m_focusTicket)
        co_return;
    m_focusSettling.reset();
    co_await prepare(id);
}

void AppListModel::setChecked(const QString &path, const QString &rowId, bool checked)
{
    if (m_phase.kind != Phase::Case::ready)
        return;
    // Points into the model's own rows, so the ticks below change in place.
    AppRow *row = findRow(rowId);
    if (!row)
        return;
    // A found item is ticked until unticked; a related one is unticked until ticked.
    if (row->selectablePaths().contains(path)) {
        if (checked)
            row->unchecked.remove(path);
        else
            row->unchecked.insert(path);
    } else if (row->relatedPaths().contains(path)) {
        if (checked)
            row->ticked.insert(path);
        else
            row->ticked.remove(path);
    } else {
        // A path that belongs to neither group of this row changes nothing and causes no redraw.
        return;
    }
    Q_EMIT changed();
}

bool AppListModel::isProtected(const AppRow &row) const
{
    // Apps without a bundle id are never protected; otherwise one empty entry in the set would
    // cover them all.
    return !row.app.bundleID.isEmpty() && m_protected.contains(row.app.bundleID);
}

bool AppListModel::isExcluded(const QString &path) const
{
    return PlanVetting::isExcluded(path, m_excluded);
}

// Follows the same exclusion rules as makeRemovalPlan(), so the size shown fits the plan. With a
// bundle of 500, a cache of 80 and an excluded log of 20, all ticked, it gives 580; with the
// bundle itself excluded it gives 0.
qint64 AppListModel::plannedBytes(const AppRow &row) const
{
    const QSet<QString> checked = row.checkedPaths();
    // An app kept in place keeps what it left behind too.
    if (checked.contains(row.app.url) && isExcluded(row.app.url))
        return 0;
    qint64 total = 0;
    for (const QString &path : checked) {
        if (!isExcluded(path))
            total += row.bytesOf(path);
    }
    return total;
}

void AppListModel::setExcluded(QStringList paths)
{
    if (paths == m_excluded)
        return;
    // Picks and ticks stay as they are, since exclusions are applied whenever a size or a plan is
    // worked out.
    m_excluded = std::move(paths);
    Q_EMIT changed();
}

void AppListModel::setProtected(QSet<QString> bundleIDs)
{
    m_protected = std::move(bundleIDs);
    // Only the picks change here, not the rows being walked. The focus stays, and lifting the
    // protection later does not bring a dropped pick back.
    for (const AppRow &row : m_rows) {
        if (isProtected(row) && m_selected.contains(row.id())) {
            m_selected.remove(row.id());
            m_pickOrder.removeAll(row.id());
        }
    }
    Q_EMIT changed();
}
