/*
 * Checks that a removal never follows a folder that is exchanged for a link or for another folder
 * while the removal is under way. The fixture builds a sample tree with a `caches` folder inside
 * it and an `outside` folder beside it, each given a file of the same name but different contents,
 * so the contents tell which one was touched. Two tests place the exchange at a fixed moment
 * through `SwappingTrasher`; the last one lets a thread exchange the folder continually while
 * removals run.
 */
#include "CoroTest.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "Removal/Remover.h"
#include "SampleFiles.h"
#include "SampleMac.h"
#include "TrashSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

enum class Swap { forLink, forOtherFolder };

/// The real direct trasher, with "someone" swapping ~/Library/Caches just before one chosen call.
class SwappingTrasher final : public Trashing
{
public:
    // `swapBeforeCall` counts from 1: with 1, `swap` runs just before the first batch is handed
    // on.
    SwappingTrasher(DirectTrasher direct, int swapBeforeCall, std::function<void()> swap)
        : m_direct(std::move(direct))
        , m_swapBeforeCall(swapBeforeCall)
        , m_swap(std::move(swap))
    { }

    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override
    {
        // The swap runs before the real trasher sees the items but after the caller has decided to
        // pass them, which is the gap these tests are about. It fires on one call only, since the
        // count keeps growing.
        if (++*m_calls == m_swapBeforeCall)
            m_swap();
        co_return co_await m_direct.trash(items);
    }

private:
    DirectTrasher m_direct;
    int m_swapBeforeCall;
    std::function<void()> m_swap;
    // Held by pointer because `trash` is const and still has to count; copies of the trasher share
    // the count.
    std::shared_ptr<int> m_calls = std::make_shared<int>(0);
};

// Given to the remover as its source of running apps; the empty set means no removal is held back
// because an app is open.
QCoro::Task<QSet<QString>> nothingRunning()
{
    co_return QSet<QString>();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SwappedFolderTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Links in the temporary path are resolved here, so the link made by `swap` is not confused
    // with one that was there before. The members below build on this one and on each other, so
    // their order matters.
    QString base = QDir(dir.path()).canonicalPath();
    TrashSandbox sandbox {base + u"/sandbox"_s};
    SampleMac mac {base + u"/mac"_s};
    QString caches = mac.userLibrary(u"Caches"_s);
    QString outside = base + u"/outside"_s;

    void SetUp() override
    {
        // The expected failure text in these tests is English.
        Lang::setCurrent(Lang::en);
        QDir().mkpath(caches);
        QDir().mkpath(outside);
    }
    void TearDown() override { Lang::setCurrent(Lang::ko); }

    Remover remover(std::shared_ptr<const Trashing> trasher) const
    {
        return Remover(std::move(trasher), SafetyGuard(mac.home(), mac.systemRoot()), &nothingRunning);
    }

    void swap(Swap how) const
    {
        // A failed assertion leaves only this function, not the test that called it. The real
        // folder stays reachable as `caches` plus ".real".
        ASSERT_TRUE(QDir().rename(caches, caches + u".real"_s));
        if (how == Swap::forLink)
            ASSERT_TRUE(SampleFiles::makeSymlink(caches, outside));
        else
            ASSERT_TRUE(QDir().rename(outside, caches));
    }
};

} // namespace

TEST_F(SwappedFolderTest, AFolderSwappedWhileTheBundlesMoveIsCheckedAgain)
{
    const QString app = mac.app(u"/Applications/Example.app"_s).id(u"com.example.app"_s).write();
    const QString cache = caches + u"/com.example.app"_s;
    ASSERT_TRUE(SampleFiles::writeFile(cache, "inside"));
    ASSERT_TRUE(SampleFiles::writeFile(outside + u"/com.example.app"_s, "outside"));
    // The swap comes while the bundles move (Finder may hold that batch for seconds): the
    // leftover was fine when first checked.
    const auto bundleBatchSwapper
        = std::make_shared<SwappingTrasher>(DirectTrasher(sandbox.trashFolder()), 1, [this] { swap(Swap::forLink); });

    const RemovalReport report
        = await(remover(bundleBatchSwapper)
                    .run({{.app = {.url = app, .bundleID = u"com.example.app"_s, .name = u"Example"_s},
                        .paths = {app, cache}}}));

    // Only the app went: the swap came with its batch, so the leftover was checked again behind a
    // link leading to `outside` and was rejected.
    EXPECT_EQ(report.trashed, QStringList {app});
    EXPECT_EQ(report.skipped.value(cache), SkipReason::rejected(SafetyRejection::symlinkEscapes));
    EXPECT_EQ(contentsOf(outside + u"/com.example.app"_s), "outside");
    EXPECT_EQ(sandbox.trashed().keys(), QStringList {app});
}

TEST_F(SwappedFolderTest, AFolderSwappedAfterTheLastCheckIsNotFollowed)
{
    for (const Swap how : {Swap::forLink, Swap::forOtherFolder}) {
        // In a failure message 0 stands for the link and 1 for the other folder.
        SCOPED_TRACE(int(how));
        QDir(caches).removeRecursively();
        QDir(caches + u".real"_s).removeRecursively();
        // After the link round `caches` is a link, which has to be removed as a file before a real
        // folder can be made there. In the first round nothing is left to remove.
        QFile::remove(caches);
        QDir().mkpath(caches);
        QDir().mkpath(outside);
        const QString cache = caches + u"/com.example.app"_s;
        ASSERT_TRUE(SampleFiles::writeFile(cache, "inside"));
        ASSERT_TRUE(SampleFiles::writeFile(outside + u"/com.example.app"_s, "outside"));
        // The swap comes between the remover's last check and the move itself.
        const auto trasher
            = std::make_shared<SwappingTrasher>(DirectTrasher(sandbox.trashFolder()), 1, [this, how] { swap(how); });

        // The app itself is not among the paths, so the leftover's batch is the first call and the
        // one that triggers the swap.
        const RemovalReport report = await(remover(trasher).run(
            {{.app = {.url = mac.path(u"/Applications/Gone.app"_s), .bundleID = u"com.example.gone"_s},
                .paths = {cache}}}));

        EXPECT_TRUE(report.trashed.isEmpty());
        EXPECT_TRUE(report.failed.value(cache).contains(u"changed after it was checked"_s))
            << report.failed.value(cache).toStdString();
        // In the second round the `outside` folder itself was renamed to `caches`, so its file is
        // now found there.
        const QString outsideItem = (how == Swap::forLink ? outside : caches) + u"/com.example.app"_s;
        EXPECT_EQ(contentsOf(outsideItem), "outside");
        EXPECT_EQ(contentsOf(caches + u".real/com.example.app"_s), "inside");
        EXPECT_TRUE(sandbox.trashed().isEmpty());
        // Gives the `outside` folder its own name back.
        if (how == Swap::forOtherFolder)
            QDir().rename(caches, outside);
    }
}

TEST_F(SwappedFolderTest, ARacingSwapNeverGetsAnOutsideFileTrashed)
{
    constexpr int rounds = 150;
    // The real folder stays reachable by handle whatever its name is at the moment.
    const int realCaches = ::open(QFile::encodeName(caches).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(realCaches, 0);
    // Opened before the thread starts, so that `create` can put files into either folder without
    // going through a name that is changing.
    const int outsideFolder = ::open(QFile::encodeName(outside).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto create = [](int folder, const QByteArray &name, const QByteArray &contents) {
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
        ::close(fd);
    };

    std::atomic<bool> stop = false;
    const QByteArray path = QFile::encodeName(caches);
    const QByteArray hidden = QFile::encodeName(caches + u".real"_s);
    const QByteArray target = QFile::encodeName(outside);
    // From here to `join` the test body must not return early, because destroying a running
    // `std::thread` ends the whole program. An assertion inside `create` leaves only that lambda.
    std::thread swapper([&] {
        // Each pass ends by moving the real folder back, and `stop` is read only between passes,
        // so after `join` the path names the real folder again.
        while (!stop) {
            ::rename(path.constData(), hidden.constData());
            ::symlink(target.constData(), path.constData());
            std::this_thread::yield();
            ::unlink(path.constData());
            ::rename(hidden.constData(), path.constData());
            std::this_thread::yield();
        }
    });

    const Remover racing = remover(std::make_shared<DirectTrasher>(sandbox.trashFolder()));
    int trashed = 0;
    for (int round = 0; round < rounds; ++round) {
        // A fresh name each round keeps a file left over from a refused removal from being
        // mistaken for a later one.
        const QByteArray name = "org.race.item" + QByteArray::number(round);
        create(realCaches, name, "inside");
        create(outsideFolder, name, "outside");
        const RemovalReport report
            = await(racing.run({{.app = {.url = mac.path(u"/Applications/Gone.app"_s), .bundleID = u"org.race.gone"_s},
                .paths = {caches + u'/' + QString::fromLatin1(name)}}}));
        // Adds 0 or 1 a round. Either is fine, since a removal that meets the link may fail; the
        // test demands only that the trash agrees with the reports.
        trashed += int(report.trashed.size());
    }
    stop = true;
    swapper.join();
    ::close(realCaches);
    ::close(outsideFolder);

    for (int round = 0; round < rounds; ++round) {
        const QString name = u"org.race.item"_s + QString::number(round);
        EXPECT_EQ(contentsOf(outside + u'/' + name), "outside") << name.toStdString();
    }
    const QMap<QString, QString> inTrash = sandbox.trashed();
    EXPECT_EQ(inTrash.size(), trashed);
    // Every item that reached the trash must have come from the real folder, whatever the path
    // named at that moment.
    for (auto it = inTrash.cbegin(); it != inTrash.cend(); ++it)
        EXPECT_EQ(contentsOf(it.value()), "inside") << it.key().toStdString();
}
