// Measuring one folder chain thousands of levels deep, with a folder beside each level, with
// DiskSize against `du -s -l` over the same tree, warm cache, interleaved runs in turn.

#include "BenchTiming.h"
#include "Leftovers/DiskSize.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int rounds = 5;
constexpr int levels = 5'000;
// Less than a 4 KiB block, so on a file system that allocates in such blocks the allocated size
// (4096) differs from the length (3000).
constexpr size_t fileBytes = 3'000;
} // namespace Config

// The chain "n/n/n/…" with a file and a folder "sN" holding a file at every level. Its path is
// far past the path limit, so it is made and removed one level at a time relative to its parent.
class DeepTree final
{
public:
    explicit DeepTree(const QString &top)
    {
        // The top goes in at index 0, so a folder's index in the list is its level.
        m_folders.push_back(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const std::string contents(Config::fileBytes, 'x');
        // A failed open leaves -1 at the back, which ends the loop before the next level.
        for (int level = 1; level <= Config::levels && m_folders.back() >= 0; ++level) {
            if (::mkdirat(m_folders.back(), "n", 0755) != 0)
                break;
            // Opening "n" relative to its parent's descriptor keeps each path to one component,
            // however deep the chain is.
            m_folders.push_back(::openat(m_folders.back(), "n", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            const int folder = m_folders.back();
            ::mkdirat(folder, side(level).c_str(), 0755);
            const int beside = ::openat(folder, side(level).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            write(folder, contents);
            write(beside, contents);
            ::close(beside);
        }
    }
    ~DeepTree()
    {
        // Runs from the deepest level up, because a folder can be removed only once it is empty.
        // The test precedes the decrement, so the unsigned index stops after 0 without wrapping.
        for (size_t level = m_folders.size(); level-- > 0;) {
            const int folder = m_folders[level];
            // Level 0 is the top, which the caller made; it is only closed here.
            if (level > 0) {
                if (const int beside = ::openat(folder, side(int(level)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    beside >= 0) {
                    ::unlinkat(beside, "f", 0);
                    ::close(beside);
                }
                ::unlinkat(folder, side(int(level)).c_str(), AT_REMOVEDIR);
                ::unlinkat(folder, "f", 0);
                ::unlinkat(m_folders[level - 1], "n", AT_REMOVEDIR);
            }
            ::close(folder);
        }
    }
    // A copy would close the same descriptors a second time.
    DeepTree(const DeepTree &) = delete;
    DeepTree &operator=(const DeepTree &) = delete;

    int levels() const { return int(m_folders.size()) - 1; }
    qint64 bytes() const { return m_bytes; }

private:
    static std::string side(int level)
    {
        std::string name(1, 's');
        name.append(std::to_string(level));
        return name;
    }

    // Adds a file's allocated size to the total only when the whole content was written and fstat
    // succeeded. st_blocks counts 512-byte units: 8 blocks give 4096 bytes. The member hides the
    // system call of the same name, hence `::write`.
    void write(int folder, const std::string &contents)
    {
        const int file = ::openat(folder, "f", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct stat info {
        };
        if (file >= 0 && ::write(file, contents.data(), contents.size()) == ssize_t(contents.size())
            && ::fstat(file, &info) == 0)
            m_bytes += qint64(info.st_blocks) * 512;
        if (file >= 0)
            ::close(file);
    }

    // Owned and kept open until the destructor, which removes entries through them; the full chain
    // holds 5,001 at once.
    std::vector<int> m_folders; ///< the top, then each level
    qint64 m_bytes = 0;
};

// Returns the elapsed nanoseconds and hands the measured total back through `bytes`.
qint64 runDiskSize(const QString &top, qint64 &bytes)
{
    QElapsedTimer timer;
    timer.start();
    bytes = DiskSize::allocatedBytes(top);
    return timer.nsecsElapsed();
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir(QDir::tempPath() + u"/pluvo-deeptree-bench-XXXXXX"_s);
    const QString top = dir.path() + u"/Deep"_s;
    QDir().mkpath(top);
    QElapsedTimer generation;
    generation.start();
    // Declared after `dir`, so it is destroyed first and has taken the chain apart before
    // QTemporaryDir removes what remains.
    const DeepTree tree(top);
    ::sync();
    // Each level has two folders, "n" and "sN", so 5,000 levels give 10,000; the top is not
    // counted. The time includes the sync.
    std::printf("%d levels, %d folders, %lld bytes of files, generated in %.1f s\n", tree.levels(), 2 * tree.levels(),
        static_cast<long long>(tree.bytes()), generation.elapsed() / 1e3);

    QList<qint64> duTimes;
    QList<qint64> ourTimes;
    qint64 duKilobytes = 0;
    qint64 ourBytes = 0;
    // Round 0 is extra, so rounds 1 to 5 are the ones recorded.
    for (int round = 0; round <= Config::rounds; ++round) {
        qint64 du = 0;
        qint64 ours = 0;
        // The order rotates, so that neither always runs on the other's freshly warmed caches.
        if (round % 2 == 0) {
            du = BenchTiming::runDu({top}, duKilobytes);
            ours = runDiskSize(top, ourBytes);
        } else {
            // Odd rounds come here: DiskSize goes first in rounds 1, 3 and 5, du in 2 and 4.
            ours = runDiskSize(top, ourBytes);
            du = BenchTiming::runDu({top}, duKilobytes);
        }
        if (round == 0)
            continue; // warms the caches
        duTimes.append(du);
        ourTimes.append(ours);
        std::printf("round %d: du %.3f s, DiskSize %.3f s, ratio %.2fx\n", round, du / 1e9, ours / 1e9,
            double(ours) / double(du));
    }
    const qint64 duMedian = BenchTiming::median(duTimes);
    const qint64 ourMedian = BenchTiming::median(ourTimes);
    // Only DiskSize's total, from the last round, is checked against the bytes recorded while
    // writing, since du's also counts folders. A mismatch is printed but leaves the exit status at
    // 0.
    std::printf("totals: du %lld KiB (folders included), DiskSize %lld bytes (files written %lld bytes)%s\n",
        static_cast<long long>(duKilobytes), static_cast<long long>(ourBytes), static_cast<long long>(tree.bytes()),
        ourBytes == tree.bytes() ? "" : " MISMATCH");
    std::printf("median: du %.3f s, DiskSize %.3f s\n", duMedian / 1e9, ourMedian / 1e9);
    // The ratio of the two medians, not the median of the per-round ratios; below 1 means DiskSize
    // was faster.
    std::printf("DiskSize / du ratio: %.2fx (target at most 1.0x)\n", double(ourMedian) / double(duMedian));
    std::printf("cleaning up...\n");
    return 0;
}
