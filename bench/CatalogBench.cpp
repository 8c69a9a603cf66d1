// Lists the apps of a generated Mac of 300 signed apps with nested bundles (`installed`, then
// `owners`) and compares the time with a baseline that only reads every Info.plist and every
// app's main executable once on the same tree.

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "SampleGenerator.h"
#include "SampleMac.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int apps = 300;
constexpr int nestedPerApp = 3;
// An odd number makes the median a time that was really measured: the fourth of seven.
constexpr int rounds = 7;
} // namespace Config

qint64 median(const std::function<void()> &work)
{
    // No round is dropped as a warm-up. If the first one is slow, it sorts to the end and leaves
    // the middle value alone.
    QList<qint64> times;
    for (int round = 0; round < Config::rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void readInfoPlists(const QString &root)
{
    QProcess find;
    // Discarding the output keeps QProcess from buffering the contents of every property list.
    find.setStandardOutputFile(QProcess::nullDevice());
    // The "+" makes find pass many files to each cat, so the baseline doesn't pay for one process
    // per file.
    find.start(u"find"_s, {root, u"-name"_s, u"Info.plist"_s, u"-exec"_s, u"cat"_s, u"{}"_s, u"+"_s});
    // A timeout of -1 waits without limit; the default would give up after 30 seconds and cut the
    // measurement short.
    find.waitForFinished(-1);
}

qint64 readExecutables(const QStringList &bundles)
{
    qint64 bytes = 0;
    for (const QString &bundle : bundles) {
        QFile file(SampleApp(bundle).executablePath());
        // A file that can't be opened adds nothing and doesn't stop the run.
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const QStringList bundles = SampleGenerator::generate(
        mac, {.apps = Config::apps, .nestedPerApp = Config::nestedPerApp, .leftovers = false});

    const SystemRoot root = mac.systemRoot();
    const QStringList appDirs = AppCatalog::defaultAppDirs(root, mac.home());
    const CodesignReader reader;
    qsizetype installed = 0;
    qsizetype owners = 0;
    // Both calls count as one piece of work. The counts are overwritten each round, so the last
    // round's are printed.
    const qint64 catalog = median([&] {
        installed = AppCatalog::installed(appDirs, u"com.brisolo.trellow.pluvo"_s, reader, root).size();
        owners = AppCatalog::owners(appDirs, {}, reader, root).size();
    });
    const qint64 baseline = median([&] {
        readInfoPlists(mac.root());
        readExecutables(bundles);
    });

    std::printf("catalog (installed %lld + owners %lld apps): %.1f ms\n", qlonglong(installed), qlonglong(owners),
        catalog / 1e6);
    std::printf(
        "baseline (find -exec cat of every Info.plist, then every main executable read): %.1f ms\n", baseline / 1e6);
    // Converting first matters, as dividing the integers would turn 2.5 into 2.
    std::printf("ratio: %.2f (target at most 3)\n", double(catalog) / double(baseline));
    return 0;
}
