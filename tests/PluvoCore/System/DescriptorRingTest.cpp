#include "System/DescriptorRing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// More than the ring holds at once, so that a call is split into several submissions.
constexpr int folders = 150;
constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
} // namespace Config

// F_GETFD reads the descriptor's flags without changing them and fails with EBADF when the number
// is not open.
bool isOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

// The process's descriptors open on something inside `folder`, in order: other threads of the
// test program open nothing there.
std::vector<int> openInside(const QString &folder)
{
    std::vector<int> descriptors;
    for (const QString &entry :
        QDir(u"/proc/self/fd"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (QFile::symLinkTarget(u"/proc/self/fd/"_s + entry).startsWith(folder + u'/'))
            descriptors.push_back(entry.toInt());
    }
    std::sort(descriptors.begin(), descriptors.end());
    return descriptors;
}

TEST(DescriptorRingTest, OpensEachFolderAndClosesEachDescriptorOnceAcrossSeveralSubmissions)
{
    DescriptorRing *ring = DescriptorRing::ofThisThread();
    if (!ring)
        GTEST_SKIP() << "io_uring is refused on this machine";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir top(dir.path());
    std::vector<std::string> names;
    for (int i = 0; i < Config::folders; ++i) {
        names.push_back("folder" + std::to_string(i));
        ASSERT_TRUE(top.mkdir(QString::fromStdString(names.back())));
    }
    QFile file(top.filePath(u"file"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(top.filePath(u"folder0"_s), top.filePath(u"link"_s)));
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), Config::flags);
    ASSERT_GE(folder, 0);

    // Refusals come back as the open call's own errors, in their places among the rest.
    const std::vector<std::string> refused {"missing", "file", "link"};
    std::vector<DescriptorRing::Opening> openings;
    for (const std::string &name : names)
        openings.push_back({folder, name.c_str()});
    // Each insertion goes to index 1, giving folder0, link, file, missing, folder1 and so on, 153
    // entries in all, so a result written to the wrong place would show.
    for (const std::string &name : refused)
        openings.insert(openings.begin() + 1, {folder, name.c_str()});
    std::vector<int> closing;
    ring->run(openings, Config::flags, closing);

    std::vector<int> opened;
    for (const DescriptorRing::Opening &opening : openings) {
        if (std::find(refused.cbegin(), refused.cend(), opening.name) != refused.cend()) {
            // A plain openat of the same name supplies the expected errno, which must be read
            // before another call can overwrite it.
            ASSERT_EQ(::openat(folder, opening.name, Config::flags), -1);
            EXPECT_EQ(opening.result, -errno) << opening.name;
            EXPECT_LT(opening.result, 0) << opening.name;
            continue;
        }
        ASSERT_GE(opening.result, 0) << opening.name;
        EXPECT_TRUE(isOpen(opening.result));
        opened.push_back(opening.result);
    }
    EXPECT_EQ(opened.size(), names.size());

    // Opening and closing in one call, as a walk does: the new descriptors are open, the old ones
    // closed, the folder they were opened in untouched.
    std::vector<DescriptorRing::Opening> again;
    for (const std::string &name : names)
        again.push_back({folder, name.c_str()});
    closing = opened;
    ring->run(again, Config::flags, closing);
    EXPECT_TRUE(closing.empty());
    std::vector<int> reopened;
    for (const DescriptorRing::Opening &opening : again) {
        ASSERT_GE(opening.result, 0) << opening.name;
        reopened.push_back(opening.result);
    }
    for (const int descriptor : opened) {
        // The kernel may reuse a number as soon as it is closed, so an old descriptor can be open
        // again as a new one; such numbers prove nothing and are passed over.
        if (std::find(reopened.cbegin(), reopened.cend(), descriptor) == reopened.cend()) {
            EXPECT_FALSE(isOpen(descriptor)) << descriptor;
        }
    }
    closing = reopened;
    ring->run({}, Config::flags, closing);
    for (const int descriptor : reopened)
        EXPECT_FALSE(isOpen(descriptor)) << descriptor;
    EXPECT_TRUE(isOpen(folder));
    ::close(folder);
}

// The kernel may take only the first entries of a submission. Whatever it took, every opening is
// answered with a descriptor that is open and handed back once, every descriptor to close is
// closed, no descriptor is left open besides, and the thread goes on without a ring.
TEST(DescriptorRingTest, ASubmissionTakenOnlyInPartIsFinishedOneCallAtATime)
{
    struct Case {
        const char *where;
        int openings;
        int closes;
        unsigned taken;
    };
    const std::vector<Case> cases {
        {"nothing taken", 10, 10, 0},
        {"before the closes", 10, 10, 4},
        {"at the first close", 10, 10, 10},
        {"inside the closes", 10, 10, 15},
        {"after the first submission's closes", 40, 40, 70},
        {"before the closes of a second submission", 70, 10, 66},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir top(dir.path());
    std::vector<std::string> names;
    for (int i = 0; i < 70; ++i) {
        names.push_back("folder" + std::to_string(i));
        ASSERT_TRUE(top.mkdir(QString::fromStdString(names.back())));
    }
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), Config::flags);
    ASSERT_GE(folder, 0);

    for (const Case &row : cases) {
        SCOPED_TRACE(row.where);
        std::vector<DescriptorRing::Opening> openings;
        for (int i = 0; i < row.openings; ++i)
            openings.push_back({folder, names.at(size_t(i)).c_str()});
        std::vector<int> closing;
        for (int i = 0; i < row.closes; ++i)
            closing.push_back(::openat(folder, names.at(size_t(i)).c_str(), Config::flags));
        bool hadRing = false;
        bool keptRing = true;
        // A ring of its own: the thread that gives it up is not the one the other tests use.
        std::thread([&] {
            DescriptorRing *ring = DescriptorRing::ofThisThread();
            hadRing = ring;
            if (!ring)
                return;
            DescriptorRing::takeOnlyForTesting(row.taken);
            ring->run(openings, Config::flags, closing);
            keptRing = DescriptorRing::ofThisThread();
        }).join();
        if (!hadRing)
            GTEST_SKIP() << "io_uring is refused on this machine";
        EXPECT_FALSE(keptRing);
        EXPECT_TRUE(closing.empty());

        std::vector<int> handedBack;
        for (const DescriptorRing::Opening &opening : openings) {
            ASSERT_GE(opening.result, 0) << opening.name;
            EXPECT_TRUE(isOpen(opening.result)) << opening.name;
            handedBack.push_back(opening.result);
        }
        std::vector<int> distinct = handedBack;
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
        // Every descriptor to close is closed, and an opening repeated leaves none behind: what is
        // open in the tree is exactly what was handed back.
        EXPECT_EQ(openInside(dir.path()), distinct);
        for (const int descriptor : handedBack)
            ::close(descriptor);
    }
    ::close(folder);
}

} // namespace
