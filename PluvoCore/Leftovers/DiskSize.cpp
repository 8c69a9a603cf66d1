#include "Leftovers/DiskSize.h"

#include <QFile>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Config {
constexpr qint64 stopCheckInterval = 512;
constexpr qint64 blockBytes = 512;
constexpr size_t listingBytes = 32 * 1024;
// A second walker is asked for once this many entries were seen and at least two folders wait:
// below that, handing it work costs more than it saves.
constexpr qint64 helperAfterEntries = 32;
// Listed folders stay open while their sub-folders wait, so that those open relative to them.
// Past this many per walk a folder is closed and its sub-folders reopen it through the nearest
// open ancestor, which keeps deep trees within the descriptor limit.
constexpr int heldFolders = 128;
} // namespace Config

int openFolderForListing(int folder, const char *name)
{
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

/// A listed folder whose sub-folders still wait: they open relative to it. `descriptor` is -1
/// when it was closed to stay within the descriptor budget.
struct OpenFolder {
    std::shared_ptr<const OpenFolder> parent; ///< absent for a measured path
    std::string name; ///< the name inside `parent`, or the whole measured path
    int descriptor = -1;
    std::atomic<int> *held = nullptr;

    OpenFolder(std::shared_ptr<const OpenFolder> parent, std::string name, int descriptor, std::atomic<int> *held)
        : parent(std::move(parent))
        , name(std::move(name))
        , descriptor(descriptor)
        , held(held)
    { }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
            --*held;
        }
    }
};

/// A folder waiting to be listed, counted toward the measured path at `path`.
struct PendingFolder {
    std::shared_ptr<const OpenFolder> parent;
    std::string name;
    qsizetype path = 0;
};

/// One measurement of several folder trees. Each walker lists folders from a stack of its own,
/// depth first, and hands the shallower half of it (the larger subtrees) to a shared stack
/// whenever the other walker waits for work, so that both stay busy for the whole walk without
/// taking a lock per folder. Each reads a folder's entries with getdents64 and asks fstatat only
/// for regular files, using the entry type the listing already carries.
class TreeWalk final
{
public:
    TreeWalk(qsizetype paths, std::stop_token stop, DiskSize::FolderOpener openFolder)
        : m_stop(std::move(stop))
        , m_openFolder(openFolder)
        , m_totals(size_t(paths), 0)
    { }

    void add(std::string top, qsizetype path) { m_shared.push_back({nullptr, std::move(top), path}); }

    QList<qint64> run()
    {
        // Several measured paths are work for two from the start: the helper is asked for before
        // the first folder is listed, so that its start-up overlaps that listing.
        if (m_shared.size() > 1)
            work(!askForHelper());
        else if (!m_shared.empty())
            work(true);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_helpers == 0; });
        return QList<qint64>(m_totals.cbegin(), m_totals.cend());
    }

private:
    void work(bool mayAskForHelp)
    {
        std::vector<char> buffer(Config::listingBytes);
        std::vector<std::string> found;
        std::vector<PendingFolder> mine;
        std::vector<qint64> bytes(m_totals.size(), 0);
        qint64 entries = 0;
        bool holding = false;
        while (take(mine, holding)) {
            while (!mine.empty() && !m_stopped) {
                PendingFolder folder = std::move(mine.back());
                mine.pop_back();
                const int descriptor = open(folder);
                if (descriptor >= 0 && !list(descriptor, found, buffer, bytes[size_t(folder.path)], entries))
                    m_stopped = true;
                if (!found.empty()) {
                    const auto opened = std::make_shared<const OpenFolder>(
                        std::move(folder.parent), std::move(folder.name), keep(descriptor), &m_held);
                    for (std::string &name : found)
                        mine.push_back({opened, std::move(name), folder.path});
                    found.clear();
                } else if (descriptor >= 0) {
                    ::close(descriptor);
                }
                if (mine.size() > 1 && m_waiting > 0)
                    share(mine);
                if (mayAskForHelp && entries >= Config::helperAfterEntries && mine.size() > 1)
                    mayAskForHelp = !askForHelper();
            }
            mine.clear();
        }
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < bytes.size(); ++i)
            m_totals[i] += bytes[i];
    }

    // Moves one shared folder onto the walker's empty `mine`, waiting while the other walker
    // still has folders it may share; false once the walk is over. `holding` tells whether this
    // walker is counted in `m_holding`.
    bool take(std::vector<PendingFolder> &mine, bool &holding)
    {
        std::unique_lock lock(m_mutex);
        if (holding)
            --m_holding;
        holding = false;
        if (m_shared.empty() && m_holding > 0 && !m_stopped) {
            ++m_waiting;
            m_changed.wait(lock, [&] { return !m_shared.empty() || m_holding == 0 || m_stopped; });
            --m_waiting;
        }
        if (m_shared.empty() || m_stopped) {
            m_changed.notify_all();
            return false;
        }
        mine.push_back(std::move(m_shared.back()));
        m_shared.pop_back();
        ++m_holding;
        holding = true;
        return true;
    }

    void share(std::vector<PendingFolder> &mine)
    {
        const auto half = mine.begin() + qsizetype(mine.size() / 2);
        {
            std::lock_guard lock(m_mutex);
            m_shared.insert(m_shared.end(), std::make_move_iterator(mine.begin()), std::make_move_iterator(half));
        }
        mine.erase(mine.begin(), half);
        m_changed.notify_all();
    }

    // An idle pool thread joins the walk; when the pool is busy (with this walk's caller among
    // others) a thread of the walk's own does, so that a second core is asked for either way.
    bool askForHelper()
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_helpers;
        }
        const auto help = [this] {
            work(false);
            // Notified under the lock: once it is released the walk may end and be gone.
            std::lock_guard lock(m_mutex);
            --m_helpers;
            m_changed.notify_all();
        };
        if (QThreadPool::globalInstance()->tryStart(help))
            return true;
        try {
            m_ownHelper = std::jthread(help);
            return true;
        } catch (const std::system_error &) {
            std::lock_guard lock(m_mutex);
            --m_helpers;
            return false;
        }
    }

    int keep(int descriptor)
    {
        if (descriptor < 0)
            return -1;
        if (++m_held > Config::heldFolders) {
            --m_held;
            ::close(descriptor);
            return -1;
        }
        return descriptor;
    }

    int open(const PendingFolder &folder) const
    {
        if (!folder.parent)
            return m_openFolder(AT_FDCWD, folder.name.c_str());
        if (folder.parent->descriptor >= 0)
            return m_openFolder(folder.parent->descriptor, folder.name.c_str());
        const int parent = reopen(*folder.parent);
        if (parent < 0)
            return -1;
        const int descriptor = m_openFolder(parent, folder.name.c_str());
        ::close(parent);
        return descriptor;
    }

    // Opens a folder that was closed again, one name at a time from its nearest open ancestor
    // (or from its measured path), so that no single call sees a path longer than the limit.
    int reopen(const OpenFolder &folder) const
    {
        std::vector<const OpenFolder *> chain;
        const OpenFolder *open = &folder;
        for (; open && open->descriptor < 0; open = open->parent.get())
            chain.push_back(open);
        int at = open ? open->descriptor : AT_FDCWD;
        int owned = -1;
        for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
            const int next = m_openFolder(at, (*it)->name.c_str());
            if (owned >= 0)
                ::close(owned);
            if (next < 0)
                return -1;
            owned = at = next;
        }
        return owned;
    }

    // Adds the folder's regular files to `bytes` and the names of its sub-folders to `found`;
    // false when the walk was stopped part-way.
    bool list(int folder, std::vector<std::string> &found, std::vector<char> &buffer, qint64 &bytes, qint64 &entries)
    {
        for (;;) {
            const ssize_t filled = ::getdents64(folder, buffer.data(), buffer.size());
            if (filled <= 0)
                return true;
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
                    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                        continue;
                    type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
                } else if (type == DT_REG && ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    continue;
                }
                if (type == DT_REG && S_ISREG(info.st_mode))
                    bytes += qint64(info.st_blocks) * Config::blockBytes;
                else if (type == DT_DIR)
                    found.emplace_back(name);
                if (++entries % Config::stopCheckInterval == 0 && (m_stop.stop_requested() || m_stopped))
                    return false;
            }
        }
    }

    const std::stop_token m_stop;
    const DiskSize::FolderOpener m_openFolder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<PendingFolder> m_shared; ///< folders handed over by a walker, taken from the back
    int m_holding = 0; ///< walkers with folders of their own still to list
    std::atomic<int> m_waiting = 0; ///< walkers waiting for the other to share
    int m_helpers = 0; ///< pool threads started and not yet done
    std::atomic<bool> m_stopped = false;
    std::atomic<int> m_held = 0; ///< open descriptors kept for waiting sub-folders
    std::vector<qint64> m_totals;
    std::jthread m_ownHelper; ///< last, so that it is joined before anything it uses goes
};

} // namespace

namespace DiskSize {

qint64 allocatedBytes(const QString &path, std::stop_token stop)
{
    return allocatedBytes(QStringList {path}, std::move(stop), openFolderForListing).constFirst();
}

QList<qint64> allocatedBytes(const QStringList &paths, std::stop_token stop)
{
    return allocatedBytes(paths, std::move(stop), openFolderForListing);
}

QList<qint64> allocatedBytes(const QStringList &paths, std::stop_token stop, FolderOpener openFolder)
{
    QList<qint64> sizes(paths.size(), 0);
    TreeWalk walk(paths.size(), std::move(stop), openFolder);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray native = QFile::encodeName(paths.at(i));
        struct stat info {
        };
        if (native.isEmpty() || ::lstat(native.constData(), &info) != 0)
            continue;
        if (S_ISREG(info.st_mode))
            sizes[i] = qint64(info.st_blocks) * Config::blockBytes;
        else if (S_ISDIR(info.st_mode))
            walk.add(native.toStdString(), i);
    }
    const QList<qint64> walked = walk.run();
    for (qsizetype i = 0; i < paths.size(); ++i)
        sizes[i] += walked.at(i);
    return sizes;
}

} // namespace DiskSize
