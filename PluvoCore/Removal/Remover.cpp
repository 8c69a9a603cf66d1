#include "Removal/Remover.h"

#include "Language/Lang.h"
#include "Model/PlanVetting.h"
#include "Removal/JobStopper.h"
#include "System/NoFollowPath.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

struct KeptRequest {
    std::optional<TrashItem> bundle;
    QStringList leftovers;
};

/// The requests after the first checks: what stays to move, the report of what does not, and the
/// real paths of the requested apps that lie in a Trash.
struct Vetted {
    RemovalReport report;
    QList<KeptRequest> kept;
    QList<TrashItem> bundles;
    QStringList inTrash;
};

/// The leftovers checked again right before their batch.
struct Rechecked {
    RemovalReport report;
    QList<TrashItem> leftovers;
};

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

// Whether the path lies in a Trash already: the macOS ".Trash", a freedesktop "Trash/files" or a
// volume's ".Trash-<uid>". It went there before this removal; moving it again would count it as
// moved and freed when nothing was.
bool isInTrash(const QString &path)
{
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part == u".Trash" || part.startsWith(u".Trash-"_s))
            return true;
        if (part == u"Trash" && parts.at(i + 1) == u"files")
            return true;
    }
    return false;
}

QString folderChanged()
{
    return L(u"확인하는 동안 이 항목이 든 폴더가 바뀌어 옮기지 않았습니다"_s,
        u"The folder holding it changed while it was checked; it was not moved"_s);
}

} // namespace

Remover::Remover(std::shared_ptr<const Trashing> trasher, SafetyGuard safety, RunningQuery running,
    std::shared_ptr<const ProcessEnding> ending, SettingsQuery settings)
    : m_trasher(std::move(trasher))
    , m_safety(std::move(safety))
    , m_running(std::move(running))
    , m_ending(std::move(ending))
    , m_settings(std::move(settings))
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
    // The plan was held against the settings when it was confirmed, but an app may have been
    // protected since (from the command line, while the process table was read): the last look
    // before anything ends or moves.
    if (self.m_settings) {
        const VettedPlan vetted = PlanVetting::vet(RemovalPlan {.requests = requests}, self.m_settings());
        if (!vetted.refusal.isEmpty())
            co_return PlanVetting::refusedReport(requests, vetted.refusal);
        report.skipped.insert(vetted.dropped);
        requests = vetted.plan.requests;
    }

    // Every path is checked and pinned on the disk, hundreds for a large removal: on a pool thread,
    // so that the window stays responsive meanwhile.
    const auto vet = [self, requests, running, before = report] {
        Vetted vetted {.report = before};
        RemovalReport &report = vetted.report;
        // A path listed twice (an item shared by two picked applications) is decided by its first
        // listing only, so it reaches the trasher once and the report once.
        QSet<QString> seen;
        const auto firstListing = [&seen](const QString &path) {
            if (seen.contains(path))
                return false;
            seen.insert(path);
            return true;
        };
        for (const RemovalRequest &request : requests) {
            // An app the user moved to the Trash may still run its agent from there.
            if (isInTrash(request.app.url)) {
                if (const QString real = QFileInfo(request.app.url).canonicalFilePath(); !real.isEmpty())
                    vetted.inTrash.append(real);
            }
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
                if (!QFileInfo::exists(path) || isInTrash(path)) {
                    report.skipped.insert(path, SkipReason::pluvoed());
                } else if (path == request.app.url) {
                    if (const auto rejection = self.m_safety.checkApp(path))
                        report.skipped.insert(path, SkipReason::rejected(*rejection));
                    else
                        pair.bundle = self.pinBundle(path, report);
                } else if (const auto rejection = self.m_safety.checkLeftover(path)) {
                    report.skipped.insert(path, SkipReason::rejected(*rejection));
                } else {
                    pair.leftovers.append(path);
                }
            }
            if (pair.bundle)
                vetted.bundles.append(*pair.bundle);
            vetted.kept.append(std::move(pair));
        }
        return vetted;
    };
    Vetted vetted = co_await QtConcurrent::run(vet);
    report = std::move(vetted.report);
    const QList<KeptRequest> kept = std::move(vetted.kept);
    const QList<TrashItem> bundles = std::move(vetted.bundles);
    const QStringList inTrash = std::move(vetted.inTrash);

    std::optional<JobStopper> stopper;
    if (self.m_ending)
        stopper.emplace(self.m_ending, self.m_safety.home());
    // The user confirmed removing these apps: a helper left running from a bundle in the Trash
    // would go on prompting or syncing for an app that is gone.
    if (stopper && !bundles.isEmpty()) {
        QStringList realBundles;
        for (const TrashItem &bundle : std::as_const(bundles))
            realBundles.append(bundle.folder + bundle.path.mid(bundle.path.lastIndexOf(u'/')));
        QCoro::Task<QStringList> ending = stopper->endHelpers(realBundles);
        report.endedHelpers = co_await std::move(ending);
    }

    const QStringList trashedBundles = co_await self.trash(bundles, report);
    const QSet<QString> gone(trashedBundles.cbegin(), trashedBundles.cend());

    // The bundle batch can take long (Finder may wait for a password), so every leftover is
    // checked again right before its own batch and pinned to the folder that check approved;
    // on a pool thread again, as the first checks.
    const auto recheck = [self, kept, gone, report]() mutable {
        QList<TrashItem> leftovers;
        for (const KeptRequest &pair : std::as_const(kept)) {
            if (!pair.bundle || gone.contains(pair.bundle->path)) {
                for (const QString &path : pair.leftovers) {
                    if (auto item = self.recheckLeftover(path, report))
                        leftovers.append(std::move(*item));
                }
                continue;
            }
            for (const QString &path : pair.leftovers)
                report.skipped.insert(path, SkipReason::appNotRemoved());
        }
        return Rechecked {report, leftovers};
    };
    Rechecked rechecked = co_await QtConcurrent::run(recheck);
    report = std::move(rechecked.report);
    const QList<TrashItem> leftovers = std::move(rechecked.leftovers);
    co_await self.trash(leftovers, report);
    // Only now: a job whose property list stayed (its move failed) is still the system's to run.
    if (stopper) {
        QCoro::Task<QStringList> stopping = stopper->stopMovedJobs(report, inTrash);
        report.stoppedJobs = co_await std::move(stopping);
    }

    for (const RemovalRequest &request : std::as_const(requests)) {
        if (gone.contains(request.app.url))
            report.removedApps.append(request.app);
    }
    co_return report;
}

std::optional<TrashItem> Remover::pinBundle(const QString &path, RemovalReport &report) const
{
    const QString clean = QDir::cleanPath(path);
    const QString realFolder = QFileInfo(parentOf(clean)).canonicalFilePath();
    const std::optional<TrashItem> item = NoFollowPath::pin(path, realFolder);
    if (!item) {
        report.failed.insert(path, folderChanged());
        return std::nullopt;
    }
    // The rules again on the folder just pinned, in case it was swapped between check and pin.
    if (const auto rejection = m_safety.checkApp(realFolder + clean.mid(clean.lastIndexOf(u'/')))) {
        report.skipped.insert(path, SkipReason::rejected(*rejection));
        return std::nullopt;
    }
    return item;
}

std::optional<TrashItem> Remover::recheckLeftover(const QString &path, RemovalReport &report) const
{
    if (!QFileInfo::exists(path)) {
        report.skipped.insert(path, SkipReason::pluvoed());
        return std::nullopt;
    }
    if (const auto rejection = m_safety.checkLeftover(path)) {
        report.skipped.insert(path, SkipReason::rejected(*rejection));
        return std::nullopt;
    }
    // The folder the rules expect, opened without following links: a link put on that road
    // after the check makes this fail, and the move later verifies it is still this folder.
    std::optional<TrashItem> item = NoFollowPath::pin(path, m_safety.checkedFolder(path));
    if (!item)
        report.skipped.insert(path, SkipReason::rejected(SafetyRejection::symlinkEscapes));
    return item;
}

QCoro::Task<QStringList> Remover::trash(QList<TrashItem> items, RemovalReport &report) const
{
    if (items.isEmpty())
        co_return QStringList();
    const QMap<QString, TrashOutcome> outcomes = co_await m_trasher->trash(items);
    QStringList trashed;
    for (const TrashItem &item : std::as_const(items)) {
        const QString &path = item.path;
        const auto outcome = outcomes.constFind(path);
        if (outcome == outcomes.cend()) {
            report.failed.insert(path, L(u"결과를 확인하지 못했습니다"_s, u"No result was reported"_s));
        } else if (outcome->kind == TrashOutcome::Case::trashed) {
            trashed.append(path);
            if (outcome->placement)
                report.placements.insert(path, *outcome->placement);
        } else {
            report.failed.insert(path, outcome->reason);
        }
    }
    report.trashed += trashed;
    co_return trashed;
}
