#include "Leftovers/DiskSize.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Config {
constexpr qint64 stopCheckInterval = 512;
constexpr qint64 blockBytes = 512;
constexpr size_t listingBytes = 64 * 1024;
// A second thread pays off only for large trees: one joins once this many entries were seen
// and more than one folder is waiting.
constexpr qint64 helperAfterEntries = 2048;
} // namespace Config

int openFolderForListing(const char *path)
{
    return ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

/// One measurement of a folder tree. Folders waiting to be listed sit on a shared stack that
/// one or two workers take from; each worker reads a folder's entries with getdents64 and asks
/// fstatat only for regular files, using the entry type the listing already carries.
class TreeWalk final
{
public:
    TreeWalk(std::string top, std::stop_token stop, DiskSize::FolderOpener openFolder)
        : m_stop(std::move(stop))
        , m_openFolder(openFolder)
    {
        m_pending.push_back(std::move(top));
    }

    qint64 run()
    {
        std::jthread helper;
        work([&] {
            if (helper.joinable() || std::thread::hardware_concurrency() < 2)
                return;
            try {
                helper = std::jthread([this] { work([] {}); });
            } catch (const std::system_error &) {
                // Without a second thread the walk simply stays on this one.
            }
        });
        if (helper.joinable())
            helper.join();
        return m_total.load();
    }

private:
    template<typename WantHelper>
    void work(WantHelper &&wantHelper)
    {
        std::vector<char> buffer(Config::listingBytes);
        std::vector<std::string> found;
        qint64 bytes = 0;
        qint64 entries = 0;
        for (;;) {
            std::string folder;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return !m_pending.empty() || m_busy == 0 || m_stopped; });
                if (m_pending.empty() || m_stopped)
                    break;
                folder = std::move(m_pending.back());
                m_pending.pop_back();
                ++m_busy;
            }
            const bool finished = list(folder, buffer, found, bytes, entries);
            bool helperWanted = false;
            {
                std::lock_guard lock(m_mutex);
                --m_busy;
                for (std::string &sub : found)
                    m_pending.push_back(std::move(sub));
                if (!finished)
                    m_stopped = true;
                helperWanted = entries >= Config::helperAfterEntries && m_pending.size() > 1;
            }
            found.clear();
            m_changed.notify_all();
            if (helperWanted)
                wantHelper();
        }
        m_total += bytes;
    }

    // Adds the folder's regular files to `bytes` and its sub-folders to `found`; false when the
    // walk was stopped part-way.
    bool list(const std::string &folder, std::vector<char> &buffer, std::vector<std::string> &found, qint64 &bytes,
        qint64 &entries)
    {
        const int fd = m_openFolder(folder.c_str());
        if (fd < 0)
            return true;
        bool finished = true;
        for (;;) {
            const ssize_t filled = ::getdents64(fd, buffer.data(), buffer.size());
            if (filled <= 0)
                break;
            for (ssize_t offset = 0; offset < filled;) {
                const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer.data() + offset);
                offset += entry->d_reclen;
                const char *name = entry->d_name;
                if (isDotOrDotDot(name))
                    continue;
                unsigned char type = entry->d_type;
                struct stat info {
                };
                if (type == DT_UNKNOWN) {
                    if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
                } else if (type == DT_REG && ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    continue;
                }
                if (type == DT_REG && S_ISREG(info.st_mode))
                    bytes += qint64(info.st_blocks) * Config::blockBytes;
                else if (type == DT_DIR)
                    found.push_back(folder + '/' + name);
                if (++entries % Config::stopCheckInterval == 0 && (m_stop.stop_requested() || m_stopped)) {
                    finished = false;
                    break;
                }
            }
            if (!finished)
                break;
        }
        ::close(fd);
        return finished;
    }

    const std::stop_token m_stop;
    const DiskSize::FolderOpener m_openFolder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_pending; ///< folders not yet listed, taken from the back
    int m_busy = 0; ///< workers listing a folder right now
    std::atomic<bool> m_stopped = false;
    std::atomic<qint64> m_total = 0;
};

} // namespace

namespace DiskSize {

qint64 allocatedBytes(const QString &path, std::stop_token stop)
{
    return allocatedBytes(path, std::move(stop), openFolderForListing);
}

qint64 allocatedBytes(const QString &path, std::stop_token stop, FolderOpener openFolder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {
    };
    if (native.isEmpty() || ::lstat(native.constData(), &info) != 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return qint64(info.st_blocks) * Config::blockBytes;
    if (!S_ISDIR(info.st_mode))
        return 0;
    return TreeWalk(native.toStdString(), std::move(stop), openFolder).run();
}

} // namespace DiskSize
