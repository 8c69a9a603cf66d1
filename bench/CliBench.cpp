// The command line as whole processes on a generated Mac of 300 applications: `scan --sizes
// --json` of every listed app and `list --sizes --json`, against `du -s -l` over the paths they
// measure, warm cache, interleaved rounds. `scan --json` without sizes (which walks no tree),
// `list --json` (loading only) and `--help` (process start) are timed beside them to tell where
// the time goes. `--quarter` runs on a tree a quarter the size; `--keep` leaves the tree in place
// for a profiler and prints the commands it ran.

#include "BenchMac.h"
#include "BenchProcess.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int rounds = 5;
constexpr qint64 fullFiles = 800'000;
} // namespace Config

using BenchProcess::Run;

Run runCli(const QStringList &arguments, const QString &output = QString())
{
    return BenchProcess::run(QStringLiteral(PLUVO_CLI_PATH), arguments, output);
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool quarter = application.arguments().contains(u"--quarter"_s);
    const BenchShape shape {.apps = 300, .files = quarter ? Config::fullFiles / 4 : Config::fullFiles};
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-cli-bench-XXXXXX"_s);
    const bool keep = application.arguments().contains(u"--keep"_s);
    dir.setAutoRemove(!keep);
    const SampleMac mac(dir.path() + u"/mac"_s);
    std::printf("generating about %lld files for %d apps...\n", static_cast<long long>(shape.files), shape.apps);
    const BenchTree tree = BenchMac::generate(mac, shape);
    std::printf("%lld bulk files in %lld bundles and %lld Library items\n", static_cast<long long>(tree.files),
        static_cast<long long>(tree.bundles.size()), static_cast<long long>(tree.libraryItems.size()));

    const QStringList place {u"--root"_s, mac.root(), u"--home"_s, mac.home()};
    const QString listed = dir.path() + u"/list.json"_s;
    runCli(place + QStringList {u"list"_s, u"--json"_s}, listed);
    QStringList apps;
    for (const QJsonValue &app : readJson(listed).value(u"apps"_s).toArray())
        apps.append(app.toObject().value(u"path"_s).toString());

    // The first scan warms the caches and names the paths du measures: every bundle and item.
    const QStringList scan = place + QStringList {u"scan"_s, u"--sizes"_s, u"--json"_s} + apps;
    const QStringList list = place + QStringList {u"list"_s, u"--sizes"_s, u"--json"_s};
    const QString scanned = dir.path() + u"/scan.json"_s;
    runCli(scan, scanned);
    QStringList measured;
    for (const QJsonValue &entry : readJson(scanned).value(u"scans"_s).toArray()) {
        const QJsonObject object = entry.toObject();
        measured.append(object.value(u"app"_s).toObject().value(u"path"_s).toString());
        for (const QJsonValue &item : object.value(u"items"_s).toArray())
            measured.append(item.toObject().value(u"path"_s).toString());
    }
    measured.removeDuplicates();
    std::printf("%lld apps, %lld measured paths\n", static_cast<long long>(apps.size()),
        static_cast<long long>(measured.size()));

    QList<double> scanRatios;
    QList<double> listRatios;
    QList<double> loadRatios;
    QList<double> plainRatios; ///< `scan --json` without sizes, which must walk no tree
    QList<double> startTimes;
    QList<double> scanProcessor; ///< processor time over du's: what the ratio tends to when no core is free
    qint64 peak = 0;
    qint64 duKilobytes = 0;
    for (int round = 1; round <= Config::rounds; ++round) {
        // The order turns every round, so that no command always runs right after another.
        qint64 du = 0;
        qint64 duProcessor = 0;
        Run scanRun;
        Run listRun;
        Run loadRun;
        Run plainRun;
        Run startRun;
        QList<std::function<void()>> steps {
            [&] {
                const qint64 before = BenchProcess::childProcessorTime();
                du = BenchTiming::runDu(measured, duKilobytes);
                duProcessor = BenchProcess::childProcessorTime() - before;
            },
            [&] { scanRun = runCli(scan); },
            [&] { listRun = runCli(list); },
            [&] {
                loadRun = runCli(place + QStringList {u"list"_s, u"--json"_s});
                plainRun = runCli(place + QStringList {u"scan"_s, u"--json"_s} + apps);
                startRun = runCli({u"--help"_s});
            },
        };
        std::rotate(steps.begin(), steps.begin() + (round - 1) % steps.size(), steps.end());
        for (const auto &step : steps)
            step();
        if (scanRun.status != 0 || listRun.status != 0 || plainRun.status != 0) {
            std::printf("pluvo-cli failed: scan %d, list %d, scan without sizes %d\n", scanRun.status, listRun.status,
                plainRun.status);
            return 1;
        }
        scanRatios.append(double(scanRun.nanoseconds) / double(du));
        listRatios.append(double(listRun.nanoseconds) / double(du));
        loadRatios.append(double(loadRun.nanoseconds) / double(du));
        plainRatios.append(double(plainRun.nanoseconds) / double(du));
        startTimes.append(startRun.nanoseconds / 1e9);
        scanProcessor.append(double(scanRun.processor) / double(std::max<qint64>(1, duProcessor)));
        peak = std::max({peak, scanRun.peakBytes, listRun.peakBytes, loadRun.peakBytes});
        std::printf("round %d: du %.3f s, scan --sizes %.3f s (%.2fx), list --sizes %.3f s (%.2fx), list "
                    "%.3f s (%.2fx), scan %.3f s (%.2fx), --help %.3f s; processor time du %.3f s, scan %.3f s\n",
            round, du / 1e9, scanRun.nanoseconds / 1e9, scanRatios.last(), listRun.nanoseconds / 1e9, listRatios.last(),
            loadRun.nanoseconds / 1e9, loadRatios.last(), plainRun.nanoseconds / 1e9, plainRatios.last(),
            startTimes.last(), duProcessor / 1e9, scanRun.processor / 1e9);
    }
    const char *target = quarter ? "0.38x" : "0.33x";
    std::printf("du total %lld KiB\n", static_cast<long long>(duKilobytes));
    std::printf("median scan --sizes / du ratio: %.2fx (target at most %s)\n", BenchTiming::median(scanRatios), target);
    std::printf("median list --sizes / du ratio: %.2fx (target at most %s)\n", BenchTiming::median(listRatios), target);
    std::printf(
        "median scan without sizes / du ratio: %.2fx (target at most 0.10x)\n", BenchTiming::median(plainRatios));
    std::printf("median list without sizes (loading only) / du ratio: %.2fx (target at most 0.10x); median process "
                "start (--help) %.3f s\n",
        BenchTiming::median(loadRatios), BenchTiming::median(startTimes));
    std::printf("median processor time of scan --sizes / du: %.2fx\n", BenchTiming::median(scanProcessor));
    std::printf("peak memory of one pluvo-cli (maxrss): %.1f MB (target under 100 MB)\n", peak / 1e6);
    if (keep) {
        std::printf(
            "kept %s; list --sizes: %s %s\n", qPrintable(dir.path()), PLUVO_CLI_PATH, qPrintable(list.join(u' ')));
        return 0;
    }
    std::printf("cleaning up...\n");
    return 0;
}
