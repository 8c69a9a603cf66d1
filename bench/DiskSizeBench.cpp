// Measuring every bundle and every Library item of a generated Mac with DiskSize against
// `du -s -l` over the same paths, warm cache, interleaved runs.

#include "Leftovers/DiskSize.h"
#include "Leftovers/LeftoverFinder.h"
#include "SampleGenerator.h"
#include "SampleMac.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int apps = 300;
constexpr qint64 targetFiles = 800'000;
constexpr int rounds = 5;
} // namespace Config

// Writes files with plain system calls: the sample builder's Qt writes would take many minutes
// for a tree of this size.
class BulkWriter final
{
public:
    qint64 files() const { return m_files; }

    void fill(const QString &folder, int count, int depth)
    {
        const std::string top = QFile::encodeName(folder).toStdString();
        for (int n = 0; n < count; ++n) {
            std::string path = top;
            int rest = n;
            for (int level = 0; level < depth; ++level) {
                path += "/d" + std::to_string(rest % 6);
                rest /= 6;
                ::mkdir(path.c_str(), 0755);
            }
            path += "/f" + std::to_string(n) + (n % 13 == 0 ? ".dylib" : ".bin");
            write(path, sizeFor(m_files + n));
        }
        m_files += count;
    }

private:
    // Most files of a bundle are empty or small; a few are large.
    static size_t sizeFor(qint64 serial)
    {
        if (serial % 50 == 49)
            return 8'000 + size_t(serial % 24) * 1'000;
        if (serial % 10 >= 6)
            return 1 + size_t(serial % 3'000);
        return 0;
    }

    void write(const std::string &path, size_t bytes)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        while (bytes > 0) {
            const size_t chunk = std::min(bytes, sizeof m_zeros);
            if (::write(fd, m_zeros, chunk) <= 0)
                break;
            bytes -= chunk;
        }
        ::close(fd);
    }

    char m_zeros[32'768] = {};
    qint64 m_files = 0;
};

QStringList libraryItems(const SampleMac &mac)
{
    QStringList items;
    const auto add = [&](const QString &folder) {
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            items.append(folder + u'/' + name);
    };
    for (const QString &location : LeftoverFinder::userLocations())
        add(mac.userLibrary(location));
    for (const QString &location : LeftoverFinder::systemLocations())
        add(mac.systemLibrary(location));
    return items;
}

QStringList generate(const SampleMac &mac, qint64 &files)
{
    const QStringList bundles = SampleGenerator::generate(mac, {.apps = Config::apps, .nestedPerApp = 3});
    const QStringList items = libraryItems(mac);
    BulkWriter writer;
    const qint64 perBundle = Config::targetFiles * 85 / 100 / bundles.size();
    for (qsizetype i = 0; i < bundles.size(); ++i) {
        const int count = int(perBundle / 4 + (i * 7919) % (perBundle * 3 / 2));
        writer.fill(bundles.at(i) + u"/Contents/Frameworks/Core.framework/Versions/A/Resources"_s, count * 3 / 4, 3);
        writer.fill(bundles.at(i) + u"/Contents/Resources"_s, count / 4, 2);
    }
    const qint64 perItem = (Config::targetFiles - writer.files()) / std::max<qsizetype>(1, items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (QFileInfo(items.at(i)).isDir() && !QFileInfo(items.at(i)).isSymLink())
            writer.fill(items.at(i), int(perItem / 2 + (i * 104729) % std::max<qint64>(1, perItem)), 2);
    }
    files = writer.files();
    return bundles + items;
}

qint64 runDu(const QStringList &paths, qint64 &kilobytes)
{
    QElapsedTimer timer;
    timer.start();
    QProcess du;
    du.start(u"du"_s, QStringList {u"-s"_s, u"-l"_s, u"-k"_s} + paths);
    du.waitForFinished(-1);
    const qint64 elapsed = timer.nsecsElapsed();
    kilobytes = 0;
    for (const QByteArray &line : du.readAllStandardOutput().split('\n'))
        kilobytes += line.split('\t').first().toLongLong();
    return elapsed;
}

qint64 runDiskSize(const QStringList &paths, qint64 &bytes)
{
    QElapsedTimer timer;
    timer.start();
    bytes = 0;
    for (const QString &path : paths)
        bytes += DiskSize::allocatedBytes(path);
    return timer.nsecsElapsed();
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-disksize-bench-XXXXXX"_s);
    const SampleMac mac(dir.path());
    std::printf(
        "generating about %lld files for %d apps...\n", static_cast<long long>(Config::targetFiles), Config::apps);
    QElapsedTimer generation;
    generation.start();
    qint64 files = 0;
    const QStringList paths = generate(mac, files);
    std::printf("%lld bulk files, %lld measured paths, generated in %.1f s\n", static_cast<long long>(files),
        static_cast<long long>(paths.size()), generation.elapsed() / 1e3);

    QList<qint64> duTimes;
    QList<qint64> ourTimes;
    qint64 duKilobytes = 0;
    qint64 ourBytes = 0;
    for (int round = 0; round <= Config::rounds; ++round) {
        const qint64 du = runDu(paths, duKilobytes);
        const qint64 ours = runDiskSize(paths, ourBytes);
        if (round == 0)
            continue; // warms the caches
        duTimes.append(du);
        ourTimes.append(ours);
        std::printf("round %d: du %.3f s, DiskSize %.3f s, ratio %.2fx\n", round, du / 1e9, ours / 1e9,
            double(ours) / double(du));
    }
    std::sort(duTimes.begin(), duTimes.end());
    std::sort(ourTimes.begin(), ourTimes.end());
    const qint64 duMedian = duTimes.at(duTimes.size() / 2);
    const qint64 ourMedian = ourTimes.at(ourTimes.size() / 2);
    std::printf("totals: du %lld KiB (folders included), DiskSize %lld KiB (regular files only)\n",
        static_cast<long long>(duKilobytes), static_cast<long long>(ourBytes / 1024));
    std::printf("median: du %.3f s, DiskSize %.3f s\n", duMedian / 1e9, ourMedian / 1e9);
    std::printf(
        "DiskSize / du ratio: %.2fx (target at most 0.7x, stretch 0.4x)\n", double(ourMedian) / double(duMedian));
    std::printf("cleaning up...\n");
    return 0;
}
