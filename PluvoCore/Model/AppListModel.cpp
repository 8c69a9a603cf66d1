#include "Model/AppListModel.h"

#include "Model/LeftoverOwners.h"
#include "System/ReleaseElsewhere.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

struct AppListModel::Preparation {
    LeftoverScan scan;
    QMap<QString, qint64> sizes;
    QMap<QString, qint64> relatedSizes;

    /// Takes the sizes of the bundle's and the scan's paths from `measured`, starting at `first`.
    void assign(const QString &bundle, const QList<qint64> &measured, qsizetype first);
};

namespace {

// Requests a stop of `target` when the token it is registered on is stopped.
struct ForwardStop {
    std::stop_source target;
    void operator()() noexcept { target.request_stop(); }
};
using StopLink = std::stop_callback<ForwardStop>;

} // namespace

/// One row's preparation under way. Its walk stops when the scan generation is raised, and the
/// result of a stopped walk is never stored.
struct AppListModel::Preparing {
    QString id;
    quint64 generation = 0;
    std::stop_source stop;
    std::unique_ptr<StopLink> followsGeneration;
    QCoro::Task<Preparation> work;
};

namespace {

// The bundle, then the items, then the related items: the order the sizes are handed back in.
QStringList measuredPaths(const QString &bundle, const LeftoverScan &scan)
{
    QStringList paths {bundle};
    for (const Leftover &item : scan.items)
        paths.append(item.url);
    for (const RelatedLeftover &item : scan.related)
        paths.append(item.url);
    return paths;
}

} // namespace

void AppListModel::Preparation::assign(const QString &bundle, const QList<qint64> &measured, qsizetype first)
{
    const QStringList paths = measuredPaths(bundle, scan);
    const qsizetype found = 1 + scan.items.size();
    for (qsizetype i = 0; i < paths.size(); ++i)
        (i < found ? sizes : relatedSizes).insert(paths.at(i), measured.value(first + i));
}

// Runs on copies only, so it never touches the model: once the Library reading is there, the
// scan goes to the thread pool, then the bundle and every item are measured in one call, so
// that the sizer may walk them side by side. Without a sizer nothing is measured; with
// `measured`, a path the generation measured or is measuring is not walked again. Every step
// after the Library reading resumes on the model's thread, the only one that touches `measured`.
QCoro::Task<AppListModel::Preparation> AppListModel::measure(QFuture<LeftoverSearch> library, AppIdentity app,
    Sizer sizer, std::stop_token stop, std::shared_ptr<MeasuredSizes> measured)
{
    Preparation result;
    const LeftoverSearch search = co_await library;
    const auto find = [search, app] { return search(app); };
    result.scan = co_await QtConcurrent::run(find);
    if (!sizer)
        co_return result;
    const QStringList paths = measuredPaths(app.url, result.scan);
    const QList<qint64> sizes = co_await MeasuredSizes::of(measured, paths, sizer, stop);
    result.assign(app.url, sizes, 0);
    co_return result;
}

// Holds the model weakly: a model that is gone turns every remaining step into nothing. The next
// row's preparation starts as soon as the current one's has, so that its scan and the start of
// its walk fill the end of the current walk and the trip back to this thread; rows are still
// stored one at a time, in order. Once `stop` is requested the next row's walk is stopped and
// dropped, and the current row is finished and stored.
QCoro::Task<> AppListModel::walkPreparation(
    QPointer<AppListModel> model, QStringList ids, std::stop_token stop, Sizing sizing)
{
    std::optional<Preparing> ahead;
    std::optional<StopLink> aheadFollowsWalk;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (stop.stop_requested() || !model)
            co_return;
        aheadFollowsWalk.reset();
        std::optional<Preparing> current;
        if (ahead)
            current.swap(ahead);
        else
            current = model->beginPreparing(ids.at(i), sizing);
        if (i + 1 < ids.size()) {
            ahead = model->beginPreparing(ids.at(i + 1), sizing);
            if (ahead)
                aheadFollowsWalk.emplace(stop, ForwardStop {ahead->stop});
        }
        if (!current)
            continue;
        const Preparation result = co_await current->work;
        if (!model)
            co_return;
        model->store(*current, result);
    }
}

AppListModel::AppListModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

AppListModel::~AppListModel()
{
    cancelBackgroundPrepare();
    m_generationStop.request_stop();
}

void AppListModel::setQuery(const QString &query)
{
    m_query = query;
    Q_EMIT changed();
}

QCoro::Task<> AppListModel::load()
{
    QPointer<AppListModel> self(this);
    const bool read = co_await readRows();
    if (self && read)
        setPhase(Phase::ready());
}

QCoro::Task<bool> AppListModel::readRows()
{
    QPointer<AppListModel> self(this);
    setPhase(Phase::loading());
    cancelBackgroundPrepare();
    raiseScanGeneration();
    const quint64 load = ++m_loadGeneration;

    const QList<AppIdentity> apps = co_await m_services.catalog();
    if (!self)
        co_return false;
    const QList<AppIdentity> owners = co_await m_services.owners();
    if (!self)
        co_return false;
    const QStringList unreadable = m_services.unreadableFolders ? m_services.unreadableFolders() : QStringList();
    const quint64 runningTicket = ++m_runningTicket;
    const QSet<QString> running = co_await m_services.running();
    if (!self)
        co_return false;
    const QSet<QString> active = co_await m_services.backgroundActive(apps);
    if (!self)
        co_return false;
    // One extended-attribute read per app: a thousand of them would hold up the window.
    const auto readDates = [apps, lastUsed = m_services.lastUsed] {
        QList<std::optional<QDateTime>> dates;
        dates.reserve(apps.size());
        for (const AppIdentity &app : apps)
            dates.append(lastUsed(app.url));
        return dates;
    };
    const QList<std::optional<QDateTime>> dates = co_await QtConcurrent::run(readDates);
    if (!self || load != m_loadGeneration)
        co_return false;

    m_ownerApps = owners;
    m_unreadableFolders = unreadable;
    acceptRunning(runningTicket, running);
    QList<AppRow> rows;
    rows.reserve(apps.size());
    for (qsizetype i = 0; i < apps.size(); ++i) {
        const AppIdentity &app = apps[i];
        AppRow row {.app = app};
        row.isRunning = m_runningSet.contains(app.bundleID);
        row.isActiveInBackground = active.contains(app.id());
        row.lastUsed = dates[i];
        rows.append(std::move(row));
    }
    // Work started while this load was running was built from the old list: raising the
    // generation again as the new list appears keeps its results out of the new rows.
    raiseScanGeneration();
    // The old rows and Library reading are let go of off this thread: freeing a thousand scans
    // and the index behind them holds the window for milliseconds.
    releaseElsewhere(std::exchange(m_rows, std::move(rows)));
    if (m_library)
        releaseElsewhere(std::move(m_library->search));
    m_library.reset();
    m_selected.clear();
    m_pickOrder.clear();
    m_focused.reset();
    co_return true;
}

QCoro::Task<> AppListModel::reload()
{
    if (m_phase.kind != Phase::Case::ready)
        co_return;
    QPointer<AppListModel> self(this);
    const QStringList picks = m_pickOrder;
    const std::optional<QString> focused = m_focused;
    QHash<QString, std::pair<QSet<QString>, QSet<QString>>> ticks; ///< by app: unticked, ticked
    for (const AppRow &row : std::as_const(m_rows))
        ticks.insert(row.id(), {row.unchecked, row.ticked});
    const bool read = co_await readRows();
    if (!self || !read)
        co_return;
    for (AppRow &row : m_rows) {
        if (const auto kept = ticks.constFind(row.id()); kept != ticks.cend()) {
            row.unchecked = kept->first;
            row.ticked = kept->second;
        }
    }
    for (const QString &id : picks) {
        if (const AppRow *row = findRow(id); row && !isProtected(*row))
            select(id);
    }
    if (focused && findRow(*focused))
        m_focused = focused;
    // Ready only once the choices are back: the views redraw the new list once, as chosen.
    setPhase(Phase::ready());
    startBackgroundPrepare();
}

QStringList AppListModel::prepareOrder() const
{
    QStringList order;
    QSet<QString> seen;
    const auto add = [&](const AppRow &row) {
        if (!seen.contains(row.id())) {
            seen.insert(row.id());
            order.append(row.id());
        }
    };
    for (const AppRow &row : m_rows) {
        if (m_selected.contains(row.id()))
            add(row);
    }
    for (const AppRow &row : unusedRows())
        add(row);
    for (const AppRow &row : m_rows)
        add(row);
    return order;
}

void AppListModel::startBackgroundPrepare()
{
    cancelBackgroundPrepare();
    m_backgroundWork.emplace();
    walkPreparation(QPointer<AppListModel>(this), prepareOrder(), m_backgroundWork->get_token());
}

QCoro::Task<> AppListModel::prepare(QString id)
{
    const std::optional<Preparing> preparing = beginPreparing(id);
    if (!preparing)
        co_return;
    QPointer<AppListModel> self(this);
    const Preparation result = co_await preparing->work;
    if (self)
        store(*preparing, result);
}

QCoro::Task<> AppListModel::prepareInOrder(QStringList ids, Sizing sizing)
{
    co_await walkPreparation(QPointer<AppListModel>(this), ids, std::stop_token(), sizing);
}

// Every row's leftovers are found first, without sizes; the paths of all of them then go to one
// call of the sizer, which keeps both walkers busy from the first folder to the last.
QCoro::Task<> AppListModel::prepareTogether(QStringList ids)
{
    QPointer<AppListModel> self(this);
    std::vector<Preparing> found;
    for (const QString &id : std::as_const(ids)) {
        if (std::optional<Preparing> preparing = beginPreparing(id, Sizing::skipped))
            found.push_back(std::move(*preparing));
    }
    QList<Preparation> results;
    QList<qsizetype> firsts;
    QStringList paths;
    for (Preparing &preparing : found) {
        const Preparation result = co_await preparing.work;
        if (!self)
            co_return;
        firsts.append(paths.size());
        paths += measuredPaths(preparing.id, result.scan);
        results.append(result);
    }
    QList<qint64> sizes;
    if (!found.empty() && m_services.sizer) {
        std::stop_source walk;
        const StopLink followsGeneration(m_generationStop.get_token(), ForwardStop {walk});
        const std::shared_ptr<MeasuredSizes> measured = m_measured;
        const Sizer sizer = m_services.sizer;
        const std::stop_token stop = walk.get_token();
        sizes = co_await MeasuredSizes::of(measured, paths, sizer, stop);
        if (!self || walk.stop_requested())
            co_return;
    }
    for (qsizetype i = 0; i < results.size(); ++i) {
        const Preparing &preparing = found.at(size_t(i));
        if (!sizes.isEmpty())
            results[i].assign(preparing.id, sizes, firsts.at(i));
        store(preparing, results.at(i));
    }
}

std::optional<AppListModel::Preparing> AppListModel::beginPreparing(const QString &id, Sizing sizing)
{
    const AppRow *row = findRow(id);
    if (!row || row->scan)
        return std::nullopt;
    const AppIdentity app = row->app;
    Q_EMIT preparing(id);
    std::optional<Preparing> preparing(std::in_place);
    preparing->id = id;
    preparing->generation = m_scanGeneration;
    preparing->followsGeneration
        = std::make_unique<StopLink>(m_generationStop.get_token(), ForwardStop {preparing->stop});
    // Every argument is named: GCC 12 destroys temporaries made inside a co_await expression twice.
    const QFuture<LeftoverSearch> library = librarySearch();
    const Sizer sizer = sizing == Sizing::measured ? m_services.sizer : Sizer();
    preparing->work = measure(library, app, sizer, preparing->stop.get_token(), m_measured);
    return preparing;
}

// A result is stored only while its generation is current, its walk ran to the end and the row
// is still there without a scan; several preparations of one row may be under way, the first
// to finish is stored.
void AppListModel::store(const Preparing &preparing, const Preparation &result)
{
    if (m_scanGeneration != preparing.generation || preparing.stop.stop_requested())
        return;
    AppRow *current = findRow(preparing.id);
    if (!current || current->scan)
        return;
    current->scan = result.scan;
    current->bytes = result.sizes;
    current->relatedBytes = result.relatedSizes;
    Q_EMIT changed();
}

QCoro::Task<std::optional<AppRow>> AppListModel::inspect(AppIdentity app)
{
    QPointer<AppListModel> self(this);
    QList<AppIdentity> listed;
    for (const AppRow &row : m_rows)
        listed.append(row.app);
    // The app itself is known too, as it is to the list's own reading of the Library: then the
    // items probably its own are offered to it, as to any listed app.
    QList<AppIdentity> known = otherApps(m_ownerApps, listed, app.id());
    known.append(app);
    const LeftoverFinding finder = m_services.finder;
    const auto read = [finder, known] {
        QList<AppIdentity> present;
        for (const AppIdentity &other : known) {
            if (QFileInfo(other.url).isDir())
                present.append(other);
        }
        return finder(present);
    };
    const QFuture<LeftoverSearch> library = QtConcurrent::run(read);
    const std::stop_token runsToTheEnd;
    const Preparation result = co_await measure(library, app, m_services.sizer, runsToTheEnd);
    if (!self)
        co_return std::nullopt;
    AppRow row {.app = app};
    row.scan = result.scan;
    row.bytes = result.sizes;
    row.relatedBytes = result.relatedSizes;
    co_return row;
}

void AppListModel::replaceFinder(LeftoverFinding finder)
{
    m_services.finder = std::move(finder);
    invalidateScans();
}

QCoro::Task<> AppListModel::refreshRunning()
{
    QPointer<AppListModel> self(this);
    const quint64 ticket = ++m_runningTicket;
    const QSet<QString> running = co_await m_services.running();
    if (!self || !acceptRunning(ticket, running))
        co_return;
    for (AppRow &row : m_rows)
        row.isRunning = m_runningSet.contains(row.app.bundleID);
    Q_EMIT changed();
}

// Queries of the running set can finish in any order; the answer to the newest request wins,
// and an older answer arriving later is dropped.
bool AppListModel::acceptRunning(quint64 ticket, const QSet<QString> &running)
{
    if (ticket < m_runningShown)
        return false;
    m_runningShown = ticket;
    m_runningSet = running;
    return true;
}

AppRow *AppListModel::findRow(const QString &id)
{
    for (AppRow &row : m_rows) {
        if (row.id() == id)
            return &row;
    }
    return nullptr;
}

const AppRow *AppListModel::findRow(const QString &id) const
{
    return const_cast<AppListModel *>(this)->findRow(id);
}

// One reading of the Library serves every scan until the list, the finder or the scans change,
// which all raise the generation; the known applications are the owners and the rows, one per path.
QFuture<AppListModel::LeftoverSearch> AppListModel::librarySearch()
{
    if (!m_library || m_library->generation != m_scanGeneration) {
        QList<AppIdentity> listed;
        listed.reserve(m_rows.size());
        for (const AppRow &row : m_rows)
            listed.append(row.app);
        const LeftoverFinding finder = m_services.finder;
        const QList<AppIdentity> known = otherApps(m_ownerApps, listed, QString());
        const auto read = [finder, known] { return finder(known); };
        m_library = LibraryReading {.generation = m_scanGeneration, .search = QtConcurrent::run(read)};
    }
    return m_library->search;
}

void AppListModel::setPhase(Phase phase)
{
    m_phase = std::move(phase);
    if (m_phase.kind != Phase::Case::removing)
        m_removing.clear();
    Q_EMIT changed();
}

void AppListModel::raiseScanGeneration()
{
    ++m_scanGeneration;
    m_generationStop.request_stop();
    m_generationStop = std::stop_source();
    m_measured = std::make_shared<MeasuredSizes>();
}

void AppListModel::cancelBackgroundPrepare()
{
    if (m_backgroundWork)
        m_backgroundWork->request_stop();
}

void AppListModel::invalidateScans()
{
    cancelBackgroundPrepare();
    raiseScanGeneration();
    for (AppRow &row : m_rows) {
        row.scan.reset();
        row.bytes.clear();
        row.relatedBytes.clear();
    }
    Q_EMIT changed();
}
