#pragma once

#include <memory>
#include <span>
#include <vector>

struct io_uring;

/// Opens and closes many descriptors in one system call, through an io_uring of the calling
/// thread's own. A folder walk makes two such calls per folder; on a virtual machine the cost of
/// entering the kernel is a large part of each, so asking for a batch at once saves most of it.
/// Where the kernel or a sandbox refuses io_uring there is no ring, and callers make the calls
/// one at a time.
class DescriptorRing final
{
public:
    /// One descriptor to open: `name` inside the open folder `folder` (or `AT_FDCWD`).
    struct Opening {
        int folder = -1;
        const char *name = nullptr;
        int result = -1; ///< the new descriptor, or minus the error number
    };

    /// The calling thread's ring, made on first use; null where io_uring is refused or failed.
    static DescriptorRing *ofThisThread();

    ~DescriptorRing();
    DescriptorRing(const DescriptorRing &) = delete;
    DescriptorRing &operator=(const DescriptorRing &) = delete;

    /// Opens every entry of `openings` as `openat(folder, name, flags)` would, and closes every
    /// descriptor in `closing`, which is emptied. Should the ring fail part-way, what it did not
    /// take is done one call at a time and the thread has no ring from then on; a descriptor is
    /// never closed twice, since its number may already belong to another file.
    void run(std::span<Opening> openings, int flags, std::vector<int> &closing);

    /// For tests: from now on the calling thread's ring takes only `entries` more entries, as a
    /// kernel that takes part of a submission and refuses the rest, so that the way a call
    /// recovers from that can be checked.
    static void takeOnlyForTesting(unsigned entries);

private:
    explicit DescriptorRing(std::unique_ptr<io_uring> ring);

    /// Submits what is queued; the number the kernel took, which is fewer only on a failure.
    unsigned submit(unsigned queued);
    void giveUp();

    std::unique_ptr<io_uring> m_ring;
};
