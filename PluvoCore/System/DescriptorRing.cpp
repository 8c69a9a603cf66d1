#include "System/DescriptorRing.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <liburing.h>
#include <optional>

namespace {

namespace Config {
constexpr unsigned entries = 64;
// Fast paths the kernel may offer; a kernel that knows none of them gets a plain ring.
constexpr unsigned preferredSetup = IORING_SETUP_SUBMIT_ALL | IORING_SETUP_COOP_TASKRUN | IORING_SETUP_SINGLE_ISSUER;
// Submitting again after an interruption or a shortage; past this many tries without progress
// the ring is given up.
constexpr int submitAttempts = 8;
constexpr __u64 closeTag = ~__u64(0);
constexpr int unanswered = INT_MIN;
} // namespace Config

thread_local std::unique_ptr<DescriptorRing> t_ring;
thread_local bool t_ringTried = false;
thread_local std::optional<unsigned> t_entriesLeftForTesting;

// A kernel that has rings but not these operations would fail every entry.
bool canOpenAndClose(io_uring *ring)
{
    io_uring_probe *probe = io_uring_get_probe_ring(ring);
    const bool can = probe && io_uring_opcode_supported(probe, IORING_OP_OPENAT)
        && io_uring_opcode_supported(probe, IORING_OP_CLOSE);
    io_uring_free_probe(probe);
    return can;
}

int openOne(const DescriptorRing::Opening &opening, int flags)
{
    const int descriptor = ::openat(opening.folder, opening.name, flags);
    return descriptor >= 0 ? descriptor : -errno;
}

} // namespace

DescriptorRing *DescriptorRing::ofThisThread()
{
    if (!t_ringTried) {
        t_ringTried = true;
        auto ring = std::make_unique<io_uring>();
        if (io_uring_queue_init(Config::entries, ring.get(), Config::preferredSetup) == 0
            || io_uring_queue_init(Config::entries, ring.get(), 0) == 0) {
            if (canOpenAndClose(ring.get()))
                t_ring.reset(new DescriptorRing(std::move(ring)));
            else
                io_uring_queue_exit(ring.get());
        }
    }
    return t_ring && t_ring->m_ring ? t_ring.get() : nullptr;
}

DescriptorRing::DescriptorRing(std::unique_ptr<io_uring> ring)
    : m_ring(std::move(ring))
{ }

DescriptorRing::~DescriptorRing()
{
    giveUp();
}

void DescriptorRing::giveUp()
{
    // Entries the kernel never took are dropped with the ring, never carried out later.
    if (m_ring)
        io_uring_queue_exit(m_ring.get());
    m_ring.reset();
}

void DescriptorRing::takeOnlyForTesting(unsigned entries)
{
    t_entriesLeftForTesting = entries;
}

unsigned DescriptorRing::submit(unsigned queued)
{
    if (t_entriesLeftForTesting && *t_entriesLeftForTesting < queued) {
        // The entries past the allowance are taken back before the kernel sees them.
        m_ring->sq.sqe_tail -= queued - *t_entriesLeftForTesting;
        queued = *t_entriesLeftForTesting;
    }
    if (t_entriesLeftForTesting)
        *t_entriesLeftForTesting -= queued;
    unsigned taken = 0;
    for (int attempt = 0; taken < queued && attempt < Config::submitAttempts; ++attempt) {
        const int result = io_uring_submit(m_ring.get());
        if (result > 0) {
            taken += unsigned(result);
            attempt = -1;
        } else if (result != 0 && result != -EINTR && result != -EAGAIN && result != -EBUSY) {
            break;
        }
    }
    return taken;
}

void DescriptorRing::run(std::span<Opening> openings, int flags, std::vector<int> &closing)
{
    for (Opening &opening : openings)
        opening.result = Config::unanswered;
    size_t opened = 0;
    size_t closed = 0;
    while (m_ring && (opened < openings.size() || closed < closing.size())) {
        const size_t firstOpening = opened;
        const size_t firstClosing = closed;
        unsigned queued = 0;
        for (; queued < Config::entries && (opened < openings.size() || closed < closing.size()); ++queued) {
            io_uring_sqe *entry = io_uring_get_sqe(m_ring.get());
            if (!entry)
                break;
            if (opened < openings.size()) {
                const Opening &opening = openings[opened];
                io_uring_prep_openat(entry, opening.folder, opening.name, flags, 0);
                io_uring_sqe_set_data64(entry, opened++);
            } else {
                io_uring_prep_close(entry, closing[closed++]);
                io_uring_sqe_set_data64(entry, Config::closeTag);
            }
        }
        const unsigned taken = submit(queued);
        unsigned answered = 0;
        while (answered < taken) {
            io_uring_cqe *completion = nullptr;
            const int waited = io_uring_wait_cqe(m_ring.get(), &completion);
            if (waited == -EINTR)
                continue;
            if (waited < 0)
                break;
            const __u64 tag = io_uring_cqe_get_data64(completion);
            if (tag != Config::closeTag && tag < openings.size())
                openings[tag].result = completion->res;
            io_uring_cqe_seen(m_ring.get(), completion);
            ++answered;
        }
        if (taken < queued || answered < taken) {
            // The kernel takes entries in order, so what it did not take is the end of the batch.
            // Closes are never repeated, since the number may already belong to a new file;
            // openings without an answer are repeated below, at worst leaving one unused.
            const size_t openedInBatch = opened - firstOpening;
            closed = taken < openedInBatch ? firstClosing : firstClosing + (taken - openedInBatch);
            opened = firstOpening;
            giveUp();
        }
    }
    for (; opened < openings.size(); ++opened) {
        if (openings[opened].result == Config::unanswered)
            openings[opened].result = openOne(openings[opened], flags);
    }
    for (; closed < closing.size(); ++closed)
        ::close(closing[closed]);
    closing.clear();
}
