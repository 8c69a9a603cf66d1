#include "Leftovers/DiskSize.h"

#include "System/DescriptorRing.h"

#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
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
// Past this many per walk a folder is closed once its walker has moved on, and reopened when one
// of its sub-folders is reached, which keeps deep trees within the descriptor limit.
constexpr int heldFolders = 128;
// Through a ring, folders are opened this many at a time off the top of a walker's stack, and
// descriptors closed once this many wait.
constexpr size_t openedTogether = 16;
constexpr size_t closedTogether = 32;
constexpr int listingFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
} // namespace Config

int openFolderForListing(int folder, const char *name)
{
    return ::openat(folder, name, Config::listingFlags);
}

// The second walker comes from a pool of the walks' own, not the global one: a walk's caller and
// the next row's walk keep that one busy. Its threads stay for a while after a walk, so that the
// next walk neither starts a thread nor sets up a ring again.
class HelperPool final : public QThreadPool
{
public:
    HelperPool() { setMaxThreadCount(std::max(1, QThread::idealThreadCount())); }
};

QThreadPool &helperPool()
{
    static HelperPool pool;
    return pool;
}

/// The closing of one walker's descriptors: gathered and closed several at a time through the
/// thread's ring where there is one, at once otherwise. Folders kept open for their sub-folders
/// are closed by whichever walker lets go of them last, through that walker's closer.
class Closer final
{
public:
    explicit Closer(DescriptorRing *ring)
        : m_ring(ring)
        , m_previous(s_current)
    {
        s_current = this;
    }
    ~Closer()
    {
        flush();
        s_current = m_previous;
    }
    Closer(const Closer &) = delete;
    Closer &operator=(const Closer &) = delete;

    static void closeOnThisThread(int descriptor)
    {
        if (s_current)
            s_current->close(descriptor);
        else
            ::close(descriptor);
    }

    void close(int descriptor)
    {
        if (!m_ring) {
            ::close(descriptor);
            return;
        }
        m_closing.push_back(descriptor);
        if (m_closing.size() >= Config::closedTogether)
            flush();
    }

    /// Opens `openings` through the ring, closing what waits in the same call.
    void open(std::span<DescriptorRing::Opening> openings) { m_ring->run(openings, Config::listingFlags, m_closing); }

    void flush()
    {
        if (!m_closing.empty())
            m_ring->run({}, Config::listingFlags, m_closing);
    }

    DescriptorRing *ring() const { return m_ring; }

private:
    DescriptorRing *const m_ring;
    Closer *const m_previous;
    std::vector<int> m_closing;
    static thread_local Closer *s_current;
};

thread_local Closer *Closer::s_current = nullptr;

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

/// Which folder a descriptor is open on, whatever path leads to it now.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    static FolderIdentity of(int descriptor)
    {
        struct stat info {
        };
        if (::fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode))
            return {};
        return {info.st_dev, info.st_ino, true};
    }
    bool isOf(int descriptor) const
    {
        const FolderIdentity other = of(descriptor);
        return known && other.known && other.device == device && other.inode == inode;
    }
};

/// A listed folder whose sub-folders still wait: they open relative to it. `descriptor` is -1
/// when it was not kept, to stay within the descriptor budget; `identity` then tells the folder
/// apart when it is reopened.
struct OpenFolder {
    std::shared_ptr<const OpenFolder> parent; ///< absent for a measured path
    std::string name; ///< the name inside `parent`, or the whole measured path
    int descriptor = -1;
    std::atomic<int> *held = nullptr;
    FolderIdentity identity;
    int depth = 0; ///< levels below the measured path

    OpenFolder(std::shared_ptr<const OpenFolder> parent, std::string name, int descriptor, std::atomic<int> *held,
        FolderIdentity identity)
        : parent(std::move(parent))
        , name(std::move(name))
        , descriptor(descriptor)
        , held(held)
        , identity(identity)
        , depth(this->parent ? this->parent->depth + 1 : 0)
    { }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder()
    {
        if (descriptor >= 0) {
            Closer::closeOnThisThread(descriptor);
            --*held;
        }
    }
};

/// The one folder outside the budget that a walker keeps open: the last one it listed or reopened.
/// Depth first, the next folder it needs is nearly always this one or an ancestor a few levels
/// up, which ".." reaches in one call per level; so a tree of any depth is walked in time linear
/// in its folders with one descriptor more per walker.
class Cursor final
{
public:
    explicit Cursor(Closer &closer)
        : m_closer(closer)
    { }
    ~Cursor() { moveTo(nullptr, -1); }
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    const std::shared_ptr<const OpenFolder> &folder() const { return m_folder; }
    int descriptor() const { return m_descriptor; }

    /// Takes `descriptor`, open on `folder`, closing the one held before.
    void moveTo(std::shared_ptr<const OpenFolder> folder, int descriptor)
    {
        if (m_descriptor >= 0)
            m_closer.close(m_descriptor);
        m_folder = std::move(folder);
        m_descriptor = descriptor;
    }

private:
    Closer &m_closer;
    std::shared_ptr<const OpenFolder> m_folder;
    int m_descriptor = -1;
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
        // A staged opener is called one folder at a time, so that it sees every opening.
        Closer closer(m_openFolder == openFolderForListing ? DescriptorRing::ofThisThread() : nullptr);
        Cursor cursor(closer);
        std::vector<char> buffer(Config::listingBytes);
        std::vector<std::string> found;
        std::vector<PendingFolder> mine;
        std::vector<PendingFolder> batch;
        std::vector<int> descriptors;
        std::vector<qint64> bytes(m_totals.size(), 0);
        qint64 entries = 0;
        bool holding = false;
        while (take(mine, holding)) {
            while (!mine.empty() && !m_stopped) {
                openBatch(mine, batch, descriptors, closer, cursor);
                for (size_t i = 0; i < batch.size(); ++i) {
                    PendingFolder &folder = batch[i];
                    const int descriptor = descriptors[i];
                    if (descriptor >= 0 && !m_stopped
                        && !list(descriptor, found, buffer, bytes[size_t(folder.path)], entries))
                        m_stopped = true;
                    if (!found.empty()) {
                        const auto opened = remember(folder, descriptor, cursor);
                        for (std::string &name : found)
                            mine.push_back({opened, std::move(name), folder.path});
                        found.clear();
                    } else if (descriptor >= 0) {
                        closer.close(descriptor);
                    }
                    if (mine.size() > 1 && m_waiting > 0)
                        share(mine);
                    if (mayAskForHelp && entries >= Config::helperAfterEntries && mine.size() > 1)
                        mayAskForHelp = !askForHelper();
                }
                batch.clear();
            }
            mine.clear();
            closer.flush();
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

    // Hands over the shallower half of `mine`, less the folders whose parent was not kept: only
    // this walker's cursor reaches those cheaply, and they lie past the budget's depth, where
    // one walker climbing is faster than two reopening from the top.
    void share(std::vector<PendingFolder> &mine)
    {
        const auto half = mine.begin() + qsizetype(mine.size() / 2);
        const auto reachable
            = [](const PendingFolder &folder) { return !folder.parent || folder.parent->descriptor >= 0; };
        if (std::none_of(mine.begin(), half, reachable))
            return;
        const auto kept = std::stable_partition(mine.begin(), half, std::not_fn(reachable));
        {
            std::lock_guard lock(m_mutex);
            m_shared.insert(m_shared.end(), std::make_move_iterator(kept), std::make_move_iterator(half));
        }
        mine.erase(kept, half);
        m_changed.notify_all();
    }

    // A thread of the walkers' own pool joins the walk; when none is idle this walk goes on
    // alone and asks again later.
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
        if (helperPool().tryStart(help))
            return true;
        std::lock_guard lock(m_mutex);
        --m_helpers;
        return false;
    }

    // The listed `folder` kept for its sub-folders: with its descriptor while the budget allows,
    // otherwise by its identity, with the descriptor handed to the walker's cursor.
    std::shared_ptr<const OpenFolder> remember(PendingFolder &folder, int descriptor, Cursor &cursor)
    {
        if (++m_held <= Config::heldFolders)
            return std::make_shared<const OpenFolder>(
                std::move(folder.parent), std::move(folder.name), descriptor, &m_held, FolderIdentity {});
        --m_held;
        auto opened = std::make_shared<const OpenFolder>(
            std::move(folder.parent), std::move(folder.name), -1, &m_held, FolderIdentity::of(descriptor));
        cursor.moveTo(opened, descriptor);
        return opened;
    }

    // Moves the folders on top of `mine` to `batch` and opens them: several in one call through
    // the ring, one otherwise. A folder whose parent was closed is reopened on its own.
    void openBatch(std::vector<PendingFolder> &mine, std::vector<PendingFolder> &batch, std::vector<int> &descriptors,
        Closer &closer, Cursor &cursor)
    {
        const size_t count = closer.ring() ? std::min(mine.size(), Config::openedTogether) : 1;
        for (size_t i = 0; i < count; ++i) {
            batch.push_back(std::move(mine.back()));
            mine.pop_back();
        }
        descriptors.assign(count, -1);
        if (!closer.ring()) {
            descriptors[0] = open(batch[0], cursor);
            return;
        }
        std::array<DescriptorRing::Opening, Config::openedTogether> openings;
        std::array<size_t, Config::openedTogether> of {};
        size_t asked = 0;
        for (size_t i = 0; i < count; ++i) {
            const PendingFolder &folder = batch[i];
            if (folder.parent && folder.parent->descriptor < 0) {
                descriptors[i] = open(folder, cursor);
                continue;
            }
            openings[asked] = {folder.parent ? folder.parent->descriptor : AT_FDCWD, folder.name.c_str()};
            of[asked++] = i;
        }
        closer.open(std::span(openings.data(), asked));
        for (size_t k = 0; k < asked; ++k)
            descriptors[of[k]] = std::max(openings[k].result, -1);
    }

    int open(const PendingFolder &folder, Cursor &cursor) const
    {
        if (!folder.parent)
            return m_openFolder(AT_FDCWD, folder.name.c_str());
        const int parent = descriptorOf(folder.parent, cursor);
        return parent < 0 ? -1 : m_openFolder(parent, folder.name.c_str());
    }

    // A descriptor open on `folder`, owned by it or by the cursor, which a folder that was not
    // kept is reopened into; -1 when the folder can no longer be reached as the one listed.
    int descriptorOf(const std::shared_ptr<const OpenFolder> &folder, Cursor &cursor) const
    {
        if (folder->descriptor >= 0)
            return folder->descriptor;
        if (cursor.folder() == folder)
            return cursor.descriptor();
        const int reopened = reopen(*folder, cursor);
        if (reopened >= 0)
            cursor.moveTo(folder, reopened);
        return reopened;
    }

    // Opens a folder that was not kept again: up from the cursor with ".." when the cursor lies
    // below it, otherwise one name at a time down from its nearest open ancestor, the cursor or
    // its measured path, so that no single call sees a path longer than the limit. Either way
    // the result must be the very folder listed before: ".." from a folder moved elsewhere
    // leads elsewhere, and a name may have been given to another folder since.
    int reopen(const OpenFolder &folder, const Cursor &cursor) const
    {
        if (const int up = climb(folder, cursor); up >= 0) {
            if (folder.identity.isOf(up))
                return up;
            ::close(up);
        }
        const int down = descend(folder, cursor);
        if (down >= 0 && !folder.identity.isOf(down)) {
            ::close(down);
            return -1;
        }
        return down;
    }

    int climb(const OpenFolder &folder, const Cursor &cursor) const
    {
        const OpenFolder *below = cursor.folder().get();
        if (!below || below->depth <= folder.depth)
            return -1;
        int levels = 0;
        for (; below->depth > folder.depth; below = below->parent.get())
            ++levels;
        if (below != &folder)
            return -1;
        int at = cursor.descriptor();
        int owned = -1;
        for (int level = 0; level < levels; ++level) {
            const int next = m_openFolder(at, "..");
            if (owned >= 0)
                ::close(owned);
            if (next < 0)
                return -1;
            owned = at = next;
        }
        return owned;
    }

    int descend(const OpenFolder &folder, const Cursor &cursor) const
    {
        std::vector<const OpenFolder *> chain;
        const OpenFolder *open = &folder;
        for (; open && open->descriptor < 0 && open != cursor.folder().get(); open = open->parent.get())
            chain.push_back(open);
        int at = !open ? AT_FDCWD : open->descriptor >= 0 ? open->descriptor : cursor.descriptor();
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
            off64_t next = 0;
            for (ssize_t offset = 0; offset < filled;) {
                const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer.data() + offset);
                offset += entry->d_reclen;
                next = entry->d_off;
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
            // The last entry's offset is where the next read would start. The furthest offset a
            // folder has is where ext4 puts a listing that reached its end, and a read from there
            // returns nothing, so that read is saved: one call in every two on such a disk.
            if (next == std::numeric_limits<off64_t>::max())
                return true;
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
