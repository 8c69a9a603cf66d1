// Measuring every bundle and every Library item of a generated Mac with DiskSize against
// `du -s -l` over the same paths, warm cache, interleaved runs.

#include "BenchMac.h"
#include "BenchTiming.h"
#include "Leftovers/DiskSize.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int rounds = 5;
} // namespace Config

// One path at a time, as a row's bundle is measured, then all of them in one walk.
qint64 runDiskSize(const QStringList &paths, qint64 &bytes, bool together, double &cores)
{
    // Read before the timer starts and again after the elapsed time is taken. Processor time over
    // wall time gives the average number of busy cores: 6 s of work in 2 s is 3.00.
    const qint64 processor = BenchTiming::processorTime();
    QElapsedTimer timer;
    timer.start();
    // The caller passes the same variable for every run, so without this reset the totals would
    // pile up.
    bytes = 0;
    if (together) {
        for (const qint64 size : DiskSize::allocatedBytes(paths))
            bytes += size;
    } else {
        for (const QString &path : paths)
            bytes += DiskSize::allocatedBytes(path);
    }
    const qint64 elapsed = timer.nsecsElapsed();
    cores = double(BenchTiming::processorTime() - processor) / double(elapsed);
    return elapsed;
}

} // namespace

int main()
{
    // Line buffering makes progress appear at once even when the output goes to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-disksize-bench-XXXXXX"_s);
    const SampleMac mac(dir.path());
    const BenchShape shape;
    std::printf("generating about %lld files for %d apps...\n", static_cast<long long>(shape.files), shape.apps);
    QElapsedTimer generation;
    generation.start();
    const BenchTree tree = BenchMac::generate(mac, shape);
    const QStringList paths = tree.bundles + tree.libraryItems;
    std::printf("%lld bulk files, %lld measured paths, generated in %.1f s\n", static_cast<long long>(tree.files),
        static_cast<long long>(paths.size()), generation.elapsed() / 1e3);

    QList<qint64> duTimes;
    QList<qint64> ourTimes;
    qint64 duKilobytes = 0;
    qint64 ourBytes = 0;
    // Counts from 0 up to and including the limit, so six rounds run and the five after the first
    // are kept.
    for (int round = 0; round <= Config::rounds; ++round) {
        double cores = 0;
        double coresTogether = 0;
        const qint64 du = BenchTiming::runDu(paths, duKilobytes);
        const qint64 ours = runDiskSize(paths, ourBytes, false, cores);
        // Overwrites the byte total of the run before it, so the total printed at the end comes
        // from the last joint walk.
        const qint64 together = runDiskSize(paths, ourBytes, true, coresTogether);
        if (round == 0)
            continue; // warms the caches
        duTimes.append(du);
        // Only the path-by-path time enters the median; the joint walk is reported per round.
        ourTimes.append(ours);
        std::printf("round %d: du %.3f s, DiskSize path by path %.3f s (%.2f cores busy), ratio %.2fx; all paths in "
                    "one walk %.3f s (%.2f cores busy), ratio %.2fx\n",
            round, du / 1e9, ours / 1e9, cores, double(ours) / double(du), together / 1e9, coresTogether,
            double(together) / double(du));
    }
    std::sort(duTimes.begin(), duTimes.end());
    std::sort(ourTimes.begin(), ourTimes.end());
    // With five sorted times, index 2 is the middle one.
    const qint64 duMedian = duTimes.at(duTimes.size() / 2);
    const qint64 ourMedian = ourTimes.at(ourTimes.size() / 2);
    std::printf("totals: du %lld KiB (folders included), DiskSize %lld KiB (regular files only)\n",
        static_cast<long long>(duKilobytes), static_cast<long long>(ourBytes / 1024));
    // Times are in nanoseconds, hence the division by 1e9.
    std::printf("median: du %.3f s, DiskSize %.3f s\n", duMedian / 1e9, ourMedian / 1e9);
    // This is the ratio of the two medians, which can differ from the median of the ratios printed
    // per round.
    std::printf(
        "DiskSize / du ratio: %.2fx (target at most 0.7x, stretch 0.4x)\n", double(ourMedian) / double(duMedian));
    // Printed before returning because the temporary folder is deleted when `dir` goes out of
    // scope, which can take a while for a big tree.
    std::printf("cleaning up...\n");
    return 0;
}
