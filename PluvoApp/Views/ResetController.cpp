/*
 * Takes a reset from an app's id to a removal run by the model. A request passes the checks, waits
 * for a scan if the row has none, then builds the app's items and offers them in a sheet;
 * confirming closes the sheet and hands its plan to the model. The model's phase must be ready at
 * the request, after the wait and again at confirmation, since it can change in between.
 */
#include "Views/ResetController.h"

#include "Language/ResetWording.h"
#include "Model/AppListModel.h"
#include "Model/ResetPlanBuilder.h"
#include "Views/ResetSheet.h"
#include "Views/SheetHost.h"

using namespace Qt::StringLiterals;

namespace {

// Points into the model's own rows, so it is not kept across a wait: offer() takes the id and
// looks the row up again. Null when no row has the id.
const AppRow *rowOf(const AppListModel &model, const QString &id)
{
    const auto found
        = std::find_if(model.rows().cbegin(), model.rows().cend(), [&](const AppRow &row) { return row.id() == id; });
    return found == model.rows().cend() ? nullptr : &*found;
}

// The plan is taken by value, so the coroutine's frame keeps it until the removal ends, long after
// the caller has returned.
QCoro::Task<> removeWith(QPointer<AppListModel> model, RemovalPlan plan)
{
    co_await model->remove(plan);
}

} // namespace

ResetController::ResetController(AppListModel &model, const QString &home, QWidget *window)
    : QObject(window)
    , m_model(model)
    , m_home(home)
    , m_host(new SheetHost(window))
{
    m_host->setObjectName(u"resetSheet"_s);
    connect(m_host, &SheetHost::dismissed, this, &ResetController::close);
}

ResetSheet *ResetController::sheet() const
{
    // Visibility decides: content held by a hidden host does not count as an open sheet.
    return m_host->isVisible() ? qobject_cast<ResetSheet *>(m_host->content()) : nullptr;
}

void ResetController::request(const QString &id)
{
    if (m_model.phase().kind != AppListPhase::Case::ready || sheet())
        return;
    const AppRow *row = rowOf(m_model, id);
    if (!row || m_model.isInTrash(*row))
        return;
    // As for a removal: the app's own files are not taken from under it while it runs.
    if (row->isRunning) {
        Q_EMIT notice(ResetWording::quitFirst(row->app.name));
        return;
    }
    if (m_model.isProtected(*row)) {
        Q_EMIT notice(ResetWording::protectedApp(row->app.name));
        return;
    }
    if (row->scan) {
        offer(id);
        return;
    }
    // Captures nothing on purpose: the closure dies when request() returns, while parameters live
    // on in the coroutine's frame. The controller can be destroyed during the wait, which leaves
    // `self` null.
    const auto prepareThenOffer = [](QPointer<ResetController> self, QString rowId) -> QCoro::Task<> {
        co_await self->m_model.prepare(rowId);
        if (self && self->m_model.phase().kind == AppListPhase::Case::ready)
            self->offer(rowId);
    };
    prepareThenOffer(QPointer<ResetController>(this), id);
}

void ResetController::offer(const QString &id)
{
    const AppRow *row = rowOf(m_model, id);
    // Checked again because another request may have opened a sheet during the wait, or the row
    // may have gone.
    if (!row || !row->scan || sheet())
        return;
    ResetPlanBuilder builder(*row, m_home, m_model.excludedPaths());
    if (builder.items().isEmpty()) {
        Q_EMIT notice(ResetWording::nothingToReset(row->app.name));
        return;
    }
    auto *view = new ResetSheet(std::move(builder), m_home, m_host);
    connect(view, &ResetSheet::cancelled, this, &ResetController::close);
    connect(view, &ResetSheet::confirmed, this, [this, view] {
        // Copied out before closing, so nothing below depends on the sheet.
        const std::optional<RemovalPlan> plan = view->plan();
        close();
        if (!plan || m_model.phase().kind != AppListPhase::Case::ready)
            return;
        // As for a removal: settings that cannot be read now stop it before anything moves.
        if (const QString refusal = m_model.vetPlan(*plan).refusal; !refusal.isEmpty()) {
            Q_EMIT notice(refusal);
            return;
        }
        removeWith(QPointer<AppListModel>(&m_model), *plan);
    });
    m_host->setContent(view);
    m_host->present(true);
}

void ResetController::close()
{
    m_host->present(false);
}
