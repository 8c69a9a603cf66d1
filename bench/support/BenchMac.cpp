#include "BenchMac.h"

#include "Leftovers/LeftoverFinder.h"
#include "SampleGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int nestedPerApp = 3;
constexpr int bundleSharePercent = 85;
constexpr int smallBundleFiles = 40;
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

} // namespace

namespace BenchMac {

BenchTree generate(const SampleMac &mac, const BenchShape &shape)
{
    BenchTree tree;
    tree.bundles = SampleGenerator::generate(mac, {.apps = shape.apps, .nestedPerApp = Config::nestedPerApp});
    tree.libraryItems = libraryItems(mac);
    BulkWriter writer;
    // Every second bundle stays small; the large ones carry the bundles' share of the files.
    const qsizetype large = std::max<qsizetype>(1, (tree.bundles.size() + 1) / 2);
    const qint64 perLarge = shape.files * Config::bundleSharePercent / 100 / large;
    for (qsizetype i = 0; i < tree.bundles.size(); ++i) {
        const int count
            = i % 2 ? Config::smallBundleFiles : int(perLarge / 4 + (i * 7919) % std::max<qint64>(1, perLarge * 3 / 2));
        const QString contents = tree.bundles.at(i) + u"/Contents"_s;
        writer.fill(contents + u"/Frameworks/Core.framework/Versions/A/Resources"_s, count * 3 / 4, 3);
        writer.fill(contents + u"/Resources"_s, count - count * 3 / 4, 2);
    }
    const qint64 perItem = (shape.files - writer.files()) / std::max<qsizetype>(1, tree.libraryItems.size());
    for (qsizetype i = 0; i < tree.libraryItems.size(); ++i) {
        const QFileInfo item(tree.libraryItems.at(i));
        if (item.isDir() && !item.isSymLink())
            writer.fill(item.filePath(), int(perItem / 2 + (i * 104729) % std::max<qint64>(1, perItem)), 2);
    }
    tree.files = writer.files();
    // Written out before anything is timed: otherwise the kernel writes the new tree back while
    // the rounds run, on the same two cores, and the later rounds of both sides pay for it.
    ::sync();
    return tree;
}

qint64 peakMemory()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace BenchMac
