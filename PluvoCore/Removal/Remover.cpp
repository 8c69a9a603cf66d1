#include "Removal/Remover.h"

#include "Language/Lang.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct KeptRequest {
    std::optional<QString> bundle;
    QStringList leftovers;
};

} // namespace

Remover::Remover(std::shared_ptr<const Trashing> trasher, SafetyGuard safety, RunningQuery running)
    : m_trasher(std::move(trasher))
    , m_safety(std::move(safety))
    , m_running(std::move(running))
{ }

QCoro::Task<RemovalReport> Remover::run(QList<RemovalRequest> requests) const
{
    // The removal can outlive whoever holds this remover (the model may go away mid-run), so the
    // coroutine works on its own copy.
    return runWith(*this, std::move(requests));
}

QCoro::Task<RemovalReport> Remover::runWith(Remover self, QList<RemovalRequest> requests)
{
    RemovalReport report;
    const QSet<QString> running = co_await self.m_running();

    // A path listed twice (an item shared by two picked applications) is decided by its first
    // listing only, so it reaches the trasher once and the report once.
    QSet<QString> seen;
    const auto firstListing = [&seen](const QString &path) {
        if (seen.contains(path))
            return false;
        seen.insert(path);
        return true;
    };

    QList<KeptRequest> kept;
    QStringList bundles;
    for (const RemovalRequest &request : std::as_const(requests)) {
        if (running.contains(request.app.bundleID)) {
            for (const QString &path : request.paths) {
                if (firstListing(path))
                    report.skipped.insert(path, SkipReason::appRunning());
            }
            continue;
        }
        KeptRequest pair;
        for (const QString &path : request.paths) {
            if (!firstListing(path))
                continue;
            if (!QFileInfo::exists(path)) {
                report.skipped.insert(path, SkipReason::pluvoed());
            } else if (path == request.app.url) {
                if (const auto rejection = self.m_safety.checkApp(path))
                    report.skipped.insert(path, SkipReason::rejected(*rejection));
                else
                    pair.bundle = path;
            } else if (const auto rejection = self.m_safety.checkLeftover(path)) {
                report.skipped.insert(path, SkipReason::rejected(*rejection));
            } else {
                pair.leftovers.append(path);
            }
        }
        if (pair.bundle)
            bundles.append(*pair.bundle);
        kept.append(std::move(pair));
    }

    const QStringList trashedBundles = co_await self.trash(bundles, report);
    const QSet<QString> gone(trashedBundles.cbegin(), trashedBundles.cend());

    QStringList leftovers;
    for (const KeptRequest &pair : std::as_const(kept)) {
        if (!pair.bundle || gone.contains(*pair.bundle)) {
            leftovers += pair.leftovers;
            continue;
        }
        for (const QString &path : pair.leftovers)
            report.skipped.insert(path, SkipReason::appNotRemoved());
    }
    co_await self.trash(leftovers, report);

    for (const RemovalRequest &request : std::as_const(requests)) {
        if (gone.contains(request.app.url))
            report.removedApps.append(request.app);
    }
    co_return report;
}

QCoro::Task<QStringList> Remover::trash(QStringList paths, RemovalReport &report) const
{
    if (paths.isEmpty())
        co_return QStringList();
    const QMap<QString, TrashOutcome> outcomes = co_await m_trasher->trash(paths);
    QStringList trashed;
    for (const QString &path : std::as_const(paths)) {
        const auto outcome = outcomes.constFind(path);
        if (outcome == outcomes.cend())
            report.failed.insert(path, L(u"결과를 확인하지 못했습니다"_s, u"No result was reported"_s));
        else if (outcome->kind == TrashOutcome::Case::trashed)
            trashed.append(path);
        else
            report.failed.insert(path, outcome->reason);
    }
    report.trashed += trashed;
    co_return trashed;
}
