// The whole preparation of the list model as the window runs it (catalog, owners, running state,
// then every row's leftover scan and sizes) on a generated Mac of 300 applications, against
// `du -s -l` over the same bundles and leftovers, warm cache, interleaved rounds. The scans of
// every application from one Library reading, related items included, and the search for the
// leftovers of removed apps, as the window runs it once the list is loaded, are also timed on
// their own. `--quarter` runs on a tree a quarter the size.

#include "BenchMac.h"
#include "BenchProcess.h"
#include "BenchTiming.h"
#include "Leftovers/LibrarySnapshot.h"
#include "Leftovers/RelatedClaims.h"
#include "Model/AppListModel.h"
#include "Platform/OrphanSearch.h"
#include "Platform/PluvoEnvironment.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int rounds = 5;
constexpr qint64 fullFiles = 800'000;
} // namespace Config

struct Preparation {
    qint64 nanoseconds = 0;
    qint64 loading = 0; ///< of which the catalog, owners and running state
    double cores = 0; ///< processor time over elapsed time: how many cores it kept busy
    QStringList paths; ///< every path the preparation measured, once
    qint64 bytes = 0;
};

bool allPrepared(const AppListModel &model)
{
    const QList<AppRow> &rows = model.rows();
    return std::all_of(rows.cbegin(), rows.cend(), [](const AppRow &row) { return row.scan.has_value(); });
}

Preparation prepareAll(const PluvoEnvironment::Paths &paths)
{
    const qint64 processorBefore = BenchTiming::processorTime();
    QElapsedTimer timer;
    timer.start();
    const auto model = PluvoEnvironment::makeModel(paths, true);
    QCoro::waitFor(model->load());
    const qint64 loading = timer.nsecsElapsed();
    QEventLoop loop;
    QObject::connect(model.get(), &AppListModel::changed, &loop, [&] {
        if (allPrepared(*model))
            loop.quit();
    });
    model->startBackgroundPrepare();
    if (!allPrepared(*model))
        loop.exec();
    Preparation result {.nanoseconds = timer.nsecsElapsed(), .loading = loading};
    result.cores = double(BenchTiming::processorTime() - processorBefore) / double(result.nanoseconds);
    QSet<QString> seen;
    for (const AppRow &row : model->rows()) {
        for (auto it = row.bytes.cbegin(); it != row.bytes.cend(); ++it) {
            result.bytes += it.value();
            if (!seen.contains(it.key())) {
                seen.insert(it.key());
                result.paths.append(it.key());
            }
        }
    }
    return result;
}

struct Scans {
    qint64 nanoseconds = 0;
    qint64 processor = 0; ///< processor time; on a busy machine the elapsed time says little
    qint64 relatedNanoseconds = 0; ///< of which the related step: the claims, then each app's share
    qint64 relatedProcessor = 0;
    qint64 items = 0;
    qint64 related = 0;
};

// One Library reading for every listed application, then each application's scan from it, then
// the related step over the same reading, as the composition root wires them.
Scans scanAll(const PluvoEnvironment::Paths &paths, const QList<AppIdentity> &apps)
{
    const LeftoverFinder finder {
        .home = paths.home, .systemLibrary = PluvoEnvironment::systemLibrary(paths.root), .canReadContainers = true};
    Scans result;
    const qint64 processorBefore = BenchTiming::processorTime();
    QElapsedTimer timer;
    timer.start();
    const LibrarySnapshot snapshot(finder, apps);
    for (const AppIdentity &app : apps)
        result.items += snapshot.scan(app).items.size();
    const qint64 relatedStart = timer.nsecsElapsed();
    const qint64 relatedProcessorStart = BenchTiming::processorTime();
    const RelatedClaims claims(snapshot);
    for (const AppIdentity &app : apps)
        result.related += claims.of(app).size();
    result.nanoseconds = timer.nsecsElapsed();
    result.processor = BenchTiming::processorTime() - processorBefore;
    result.relatedNanoseconds = result.nanoseconds - relatedStart;
    result.relatedProcessor = BenchTiming::processorTime() - relatedProcessorStart;
    return result;
}

struct OrphanListing {
    qint64 nanoseconds = 0;
    qsizetype groups = 0;
    qsizetype items = 0;
};

OrphanListing listOrphans(const PluvoEnvironment::Paths &paths, const AppListModel &loaded)
{
    QElapsedTimer timer;
    timer.start();
    const QList<AppIdentity> known = OrphanSearch::knownApps(loaded, paths.home);
    const QList<OrphanGroup> groups = QCoro::waitFor(OrphanSearch::find(paths, true, known));
    OrphanListing listing {.nanoseconds = timer.nsecsElapsed(), .groups = groups.size()};
    for (const OrphanGroup &group : groups)
        listing.items += group.items.size();
    return listing;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool quarter = application.arguments().contains(u"--quarter"_s);
    const BenchShape shape {.apps = 300, .files = quarter ? Config::fullFiles / 4 : Config::fullFiles};
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-preparation-bench-XXXXXX"_s);
    const SampleMac mac(dir.path());
    std::printf("generating about %lld files for %d apps...\n", static_cast<long long>(shape.files), shape.apps);
    QElapsedTimer generation;
    generation.start();
    const BenchTree tree = BenchMac::generate(mac, shape);
    std::printf("%lld bulk files in %lld bundles and %lld Library items, generated in %.1f s\n",
        static_cast<long long>(tree.files), static_cast<long long>(tree.bundles.size()),
        static_cast<long long>(tree.libraryItems.size()), generation.elapsed() / 1e3);

    const PluvoEnvironment::Paths paths {.root = mac.systemRoot(), .home = mac.home()};
    const auto lister = PluvoEnvironment::makeModel(paths, true);
    QCoro::waitFor(lister->load());
    QList<AppIdentity> apps;
    for (const AppRow &row : lister->rows())
        apps.append(row.app);

    const Preparation first = prepareAll(paths); // warms the caches and names the paths for du
    std::printf("%lld rows, %lld measured paths\n", static_cast<long long>(apps.size()),
        static_cast<long long>(first.paths.size()));
    QList<double> ratios;
    QList<qint64> scanTimes;
    QList<qint64> scanProcessor;
    QList<qint64> relatedTimes;
    QList<qint64> orphanTimes;
    QList<qint64> afterLoading; ///< the related step and the orphan listing together
    OrphanListing orphans;
    qint64 duKilobytes = 0;
    Scans scans;
    for (int round = 1; round <= Config::rounds; ++round) {
        // The order alternates, so that neither side always runs right after the other.
        qint64 du = 0;
        qint64 duProcessor = 0;
        const auto measureDu = [&] {
            const qint64 before = BenchProcess::childProcessorTime();
            du = BenchTiming::runDu(first.paths, duKilobytes);
            duProcessor = BenchProcess::childProcessorTime() - before;
        };
        Preparation ours;
        if (round % 2) {
            measureDu();
            ours = prepareAll(paths);
        } else {
            ours = prepareAll(paths);
            measureDu();
        }
        scans = scanAll(paths, apps);
        orphans = listOrphans(paths, *lister);
        orphanTimes.append(orphans.nanoseconds);
        afterLoading.append(orphans.nanoseconds + scans.relatedNanoseconds);
        ratios.append(double(ours.nanoseconds) / double(du));
        scanTimes.append(scans.nanoseconds);
        scanProcessor.append(scans.processor);
        relatedTimes.append(scans.relatedNanoseconds);
        std::printf("round %d: du %.3f s, preparation %.3f s (loading %.3f s), ratio %.2fx; processor time du "
                    "%.3f s, preparation %.3f s (%.2f cores busy); scans of all apps %.3f s (processor %.3f s; "
                    "related step %.3f s, processor %.3f s)\n",
            round, du / 1e9, ours.nanoseconds / 1e9, ours.loading / 1e9, ratios.last(), duProcessor / 1e9,
            ours.cores * ours.nanoseconds / 1e9, ours.cores, scans.nanoseconds / 1e9, scans.processor / 1e9,
            scans.relatedNanoseconds / 1e9, scans.relatedProcessor / 1e9);
    }
    std::printf("totals: du %lld KiB (folders included), preparation %lld KiB (regular files only), %lld items, "
                "%lld related items\n",
        static_cast<long long>(duKilobytes), static_cast<long long>(first.bytes / 1024),
        static_cast<long long>(scans.items), static_cast<long long>(scans.related));
    std::printf("median preparation / du ratio: %.2fx (target at most %s)\n", BenchTiming::median(ratios),
        quarter ? "0.36x" : "0.31x");
    std::printf("median scans of all apps: %.3f s, processor %.3f s, of which the related step %.3f s\n",
        BenchTiming::median(scanTimes) / 1e9, BenchTiming::median(scanProcessor) / 1e9,
        BenchTiming::median(relatedTimes) / 1e9);
    std::printf("median orphan listing after loading: %.3f s, %lld groups of %lld items\n",
        BenchTiming::median(orphanTimes) / 1e9, static_cast<long long>(orphans.groups),
        static_cast<long long>(orphans.items));
    std::printf("median of the orphan listing and the related step together: %.3f s, worst %.3f s (target under "
                "0.05 s)\n",
        BenchTiming::median(afterLoading) / 1e9, *std::max_element(afterLoading.cbegin(), afterLoading.cend()) / 1e9);
    std::printf("peak memory (VmHWM): %.1f MB (target under 100 MB)\n", BenchMac::peakMemory() / 1e6);
    std::printf("cleaning up...\n");
    return 0;
}
