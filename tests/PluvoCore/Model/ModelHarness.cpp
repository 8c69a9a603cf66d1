/*
 * Builds a real AppListModel on fake services that run in memory. Each fake reads the harness's
 * public members when it is called, so a test sets answers beforehand and inspects the recorded
 * calls afterwards. Several fakes wait at a gate, which lets a test hold a call open and look at
 * the model in between. The fakes capture the harness itself, so the destructor ends the model and
 * drains outstanding work before the members go.
 */
#include "ModelHarness.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThreadPool>

using namespace Qt::StringLiterals;

const QDateTime ModelHarness::now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// The fakes copy members explicitly in `co_return`: GCC 12 moves from a member named there.
namespace {
// Guards the appends to knownSeen and othersSeen, since scans may run on pool threads. It is local
// to this file, so other code can read those lists only once no scan is running.
QMutex othersMutex;

// Taking the pointer by value keeps the gate alive while the coroutine is suspended, even if the
// test replaces the member. A null gate lets the call straight through.
QCoro::Task<> passGate(std::shared_ptr<Gate> gate)
{
    if (gate)
        co_await gate->pass();
}
} // namespace

ModelHarness::ModelHarness()
{
    AppListModel::Services services {
        .catalog = [this]() -> QCoro::Task<QList<AppIdentity>> {
            calls.append(u"catalog"_s);
            const QList<AppIdentity> answer = catalog;
            // Queued gates come first; once the queue is used up, calls fall back to catalogGate.
            // A null entry in the queue lets its call pass at once.
            const std::shared_ptr<Gate> gate = catalogGates.isEmpty() ? catalogGate : catalogGates.takeFirst();
            co_await passGate(gate);
            calls.append(u"catalog done"_s);
            co_return QList<AppIdentity>(answer);
        },
        .owners = [this]() -> QCoro::Task<QList<AppIdentity>> {
            calls.append(u"owners"_s);
            co_return QList<AppIdentity>(owners);
        },
        .finder = [this](const QList<AppIdentity> &known) -> AppListModel::LeftoverSearch {
            {
                QMutexLocker lock(&othersMutex);
                knownSeen.append(known);
            }
            // Copies the known apps, because the search runs after the finder has returned and its
            // argument may be gone.
            return [this, known](const AppIdentity &app) {
                ++scanCount;
                QList<AppIdentity> others = known;
                others.removeIf([&](const AppIdentity &other) { return other.id() == app.id(); });
                {
                    QMutexLocker lock(&othersMutex);
                    othersSeen.append(others);
                }
                return scans.value(app.url);
            };
        },
        .sizer = [this](QStringList paths, std::stop_token stop) -> QCoro::Task<QList<qint64>> {
            sized += paths;
            co_await passGate(sizeGate);
            // A stop is noted only after the gate and does not cut the answer short: there is
            // still one size per path. The list must not be empty, as its first path is recorded
            // as the bundle.
            if (stop.stop_requested())
                stoppedWalks.append(paths.constFirst());
            QList<qint64> measured;
            for (const QString &path : std::as_const(paths))
                measured.append(sizes.value(path, 1));
            // A path without an entry in sizes measures 1 byte, so a total over such paths equals
            // their number.
            co_return measured;
        },
        .remover = [this](QList<RemovalRequest> requests) -> QCoro::Task<RemovalReport> {
            removals.append(requests);
            co_await passGate(removerGate);
            RemovalReport report;
            for (const RemovalRequest &request : requests) {
                for (const QString &path : request.paths) {
                    // Paths succeed unless trashResult says otherwise. The report is flat: it does
                    // not tell which request a path came from.
                    const TrashOutcome outcome = trashResult.value(path, TrashOutcome::trashed());
                    if (outcome.kind == TrashOutcome::Case::trashed)
                        report.trashed.append(path);
                    else
                        report.failed.insert(path, outcome.reason);
                }
            }
            co_return report;
        },
        .running = [this]() -> QCoro::Task<QSet<QString>> {
            calls.append(u"running"_s);
            const QSet<QString> answer = running;
            const std::shared_ptr<Gate> gate = runningGates.isEmpty() ? nullptr : runningGates.takeFirst();
            co_await passGate(gate);
            co_return QSet<QString>(answer);
        },
        .identify = [this](const QString &path) -> std::optional<AppIdentity> {
            if (identities.contains(path))
                return identities.value(path);
            return std::nullopt;
        },
        .safety = [this](const QString &path) { return rejections.value(path); },
        .lastUsed = [this](const QString &path) -> std::optional<QDateTime> {
            if (lastUsed.contains(path))
                return lastUsed.value(path);
            return std::nullopt;
        },
        .now = [] { return now; },
        .backgroundActive = [this](QList<AppIdentity>) -> QCoro::Task<QSet<QString>> {
            calls.append(u"background"_s);
            co_return QSet<QString>(backgroundActive);
        },
        .journal = [this](RemovalReport report) -> QCoro::Task<std::optional<QString>> {
            journaled.append(report);
            co_await passGate(journalGate);
            // Read after the gate, unlike the catalog's answer, so a test can still change
            // journalPath while the journal waits.
            co_return std::optional<QString>(journalPath);
        },
    };
    m_model = std::make_unique<AppListModel>(std::move(services));
}

ModelHarness::~ModelHarness()
{
    // As a member the model would be destroyed only after this body; resetting it here ends it
    // before the drain below.
    m_model.reset();
    // A preparation hops between the pool and this thread (the Library reading, then the scan),
    // and each hop back may start more pool work: run both out until neither has any.
    do {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    } while (QThreadPool::globalInstance()->activeThreadCount() > 0);
}

AppIdentity ModelHarness::app(const QString &name, const QString &bundleID)
{
    // app("Alpha") gives /Applications/Alpha.app and com.example.alpha; a bundle ID passed in is
    // kept as it is.
    return {.url = u"/Applications/"_s + name + u".app"_s,
        .bundleID = bundleID.isEmpty() ? u"com.example."_s + name.toLower() : bundleID,
        .name = name};
}

QDateTime ModelHarness::daysAgo(int days)
{
    return now.addDays(-days);
}

void ModelHarness::loadApps(const QList<AppIdentity> &apps)
{
    catalog = apps;
    await(m_model->load());
}

void ModelHarness::prepare(const QString &id)
{
    await(m_model->prepare(id));
}
