/*
 * Checks the remover against random app trees, plans and faults, with the real trasher working
 * inside a sandbox. A generator with a fixed seed builds the sample tree and the requests, picks
 * the running apps and deals out the faults; the remover then runs once on the result. Afterwards
 * the report, the Trash and two snapshots of the watched trees are held against each other. No
 * exact outcome is predicted: the test checks rules that have to hold whatever was drawn.
 */
#include "CoroTest.h"
#include "Leftovers/LeftoverFinder.h"
#include "Platform/DirectTrasher.h"
#include "Printers.h"
#include "Removal/Remover.h"
#include "SampleFiles.h"
#include "SampleMac.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
// Run number n uses this value plus n, so run 7 draws from 20260508 and gives the same choices
// whenever it is repeated.
constexpr quint32 seed = 20'260'501;
constexpr int runs = 30;
} // namespace Config

// A failed item is reported and stays put. The two missing entries leave an item out of the
// answer: after the move it is already in the Trash, without the move it is still in its place.
enum class Fault { none, failed, entryMissingAfterMove, entryMissingNoMove };

/// The real direct trasher with faults injected: chosen items fail or lose their entry, and at
/// every call "someone else" first moves the chosen items away (whichever batch they are in).
class FaultyTrasher final : public Trashing
{
public:
    // An item may be both faulty and stolen, since a path listed by two requests is rolled for
    // twice.
    struct Plan {
        QMap<QString, Fault> faults;
        QStringList stolen;
        QString elsewhere;
        DirectTrasher direct;
    };

    // The record of moves sits behind a pointer, so the const trash call can add to it and the
    // test can read it afterwards.
    explicit FaultyTrasher(Plan plan)
        : m_plan(std::make_shared<Plan>(std::move(plan)))
        , m_moved(std::make_shared<QMap<QString, QString>>())
    { }

    /// Original path → where someone else put it.
    QMap<QString, QString> movedAway() const { return *m_moved; }

    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override
    {
        for (const QString &path : std::as_const(m_plan->stolen)) {
            // The stolen list is walked again at every call, so what was moved earlier or is not
            // there is passed over.
            if (m_moved->contains(path) || !QFileInfo(path).exists())
                continue;
            // A numbered folder for each item keeps equal file names apart: the first goes to
            // elsewhere/0, the next to elsewhere/1.
            const QString place = m_plan->elsewhere + u'/' + QString::number(m_moved->size());
            QDir().mkpath(place);
            const QString target = place + u'/' + QFileInfo(path).fileName();
            if (QDir().rename(path, target))
                m_moved->insert(path, target);
        }

        QMap<QString, TrashOutcome> outcomes;
        QList<TrashItem> handed;
        for (const TrashItem &item : std::as_const(items)) {
            // An item whose entry goes missing without a move matches neither branch, so it is
            // neither answered for nor handed on.
            const Fault fault = m_plan->faults.value(item.path, Fault::none);
            if (fault == Fault::failed)
                outcomes.insert(item.path, TrashOutcome::failed(u"injected failure"_s));
            else if (fault != Fault::entryMissingNoMove)
                handed.append(item);
        }
        const QMap<QString, TrashOutcome> moved = co_await m_plan->direct.trash(handed);
        for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
            // A path without a fault gives the enum's zero value, which is none, and so keeps its
            // real outcome.
            if (m_plan->faults.value(it.key()) != Fault::entryMissingAfterMove)
                outcomes.insert(it.key(), it.value());
        }
        co_return outcomes;
    }

private:
    std::shared_ptr<Plan> m_plan;
    std::shared_ptr<QMap<QString, QString>> m_moved;
};

// The set is a parameter taken by value, so the coroutine holds its own copy and does not depend
// on the lambda that called it.
QCoro::Task<QSet<QString>> answerRunning(QSet<QString> ids)
{
    co_return ids;
}

// Works on the text alone, so it also serves for items that have already left their place.
QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

/// One random tree, plan and set of faults.
class RandomRun final
{
public:
    // One generator feeds every choice. An added, dropped or reordered draw therefore changes
    // everything drawn after it for the same seed.
    RandomRun(quint32 seed, const QString &base)
        : m_rng(seed)
        , m_base(base)
        , m_mac(base + u"/mac"_s)
    { }

    const SampleMac &mac() const { return m_mac; }
    // Lies beside the sample Mac, not in it, and is watched as well, so harm done through a link
    // to it would show.
    QString outside() const { return m_base + u"/outside"_s; }

    /// Builds the tree and the requests; swaps some planned leftovers for links afterwards, as
    /// if that happened between the scan and the removal.
    QList<RemovalRequest> build()
    {
        QList<RemovalRequest> requests;
        const int apps = 1 + int(m_rng.bounded(4));
        for (int i = 0; i < apps; ++i)
            requests.append(request(i));
        // Two apps now list the same folder, which tests that a shared path is reported once and
        // not twice.
        if (requests.size() > 1 && chance(30)) {
            const QString shared = m_mac.userFolder(u"Group Containers"_s, u"TEAM.shared"_s, 64, 2);
            requests[0].paths.append(shared);
            requests[1].paths.append(shared);
        }
        for (const RemovalRequest &request : std::as_const(requests)) {
            for (const QString &path : request.paths) {
                // Bundles are left out, so a swap hits a listed leftover, about one in twelve.
                if (path != request.app.url && chance(8))
                    swapForLink(path);
            }
        }
        return requests;
    }

    QSet<QString> running(const QList<RemovalRequest> &requests)
    {
        QSet<QString> ids;
        for (const RemovalRequest &request : requests) {
            if (chance(20))
                ids.insert(request.app.bundleID);
        }
        return ids;
    }

    FaultyTrasher::Plan faults(const QList<RemovalRequest> &requests)
    {
        // The Trash given here has to be the one that the sandbox on the same base reads, or the
        // checks would find it empty.
        FaultyTrasher::Plan plan {
            .elsewhere = m_base + u"/elsewhere"_s, .direct = DirectTrasher(m_base + u"/sandbox/data/Trash"_s)};
        for (const RemovalRequest &request : requests) {
            for (const QString &path : request.paths) {
                // One roll decides for each listing: 0 to 11 fails, 12 to 19 loses its entry after
                // the move, 20 to 27 loses it without one, 28 to 35 is stolen, and 36 to 99 is
                // left alone.
                const quint32 roll = m_rng.bounded(100);
                if (roll < 12)
                    plan.faults.insert(path, Fault::failed);
                else if (roll < 20)
                    plan.faults.insert(path, Fault::entryMissingAfterMove);
                else if (roll < 28)
                    plan.faults.insert(path, Fault::entryMissingNoMove);
                else if (roll < 36)
                    plan.stolen.append(path);
            }
        }
        return plan;
    }

private:
    // The draw runs from 0 to 99, so 30 holds for the thirty values 0 to 29.
    bool chance(quint32 percent) { return m_rng.bounded(100u) < percent; }
    // The counter runs through the whole tree, so no two generated names are equal.
    QString name() { return u"org.fuzz.item"_s + QString::number(m_counter++); }
    QString location()
    {
        return LeftoverFinder::userLocations().at(int(m_rng.bounded(LeftoverFinder::userLocations().size())));
    }

    RemovalRequest request(int index)
    {
        // /Applications stands twice and is therefore drawn two times in five.
        static const QStringList folders {u"/Applications"_s, u"/Applications"_s, u"/Applications/Tools"_s,
            u"/System/Applications"_s, u"/Volumes/Installer"_s};
        const QString id = u"org.fuzz.app"_s + QString::number(index);
        QString bundle
            = folders.at(int(m_rng.bounded(folders.size()))) + u"/App"_s + QString::number(index) + u".app"_s;
        // Puts a later app inside the bundle path of App0, so one planned bundle can lie within
        // another. The path is fixed, even if App0 itself was drawn into a different folder.
        if (index > 0 && chance(10))
            bundle = u"/Applications/App0.app/Contents/Helpers/App"_s + QString::number(index) + u".app"_s;
        const QString url = m_mac.app(bundle).id(id).payload(qint64(m_rng.bounded(4096))).write();

        RemovalRequest request {.app = {.url = url, .bundleID = id, .name = u"App"_s + QString::number(index)}};
        // About one request in seven lists leftovers without the bundle they belong to.
        if (chance(85))
            request.paths.append(url);
        const int leftovers = int(m_rng.bounded(7));
        for (int i = 0; i < leftovers; ++i)
            request.paths.append(leftover());
        // The bundle is added first, so this swap gives plans in which it comes last.
        if (request.paths.size() > 1 && chance(30))
            std::swap(request.paths.first(), request.paths.last());
        return request;
    }

    QString leftover()
    {
        const qint64 bytes = m_rng.bounded(3000);
        // Weighted by the number of labels: 3 in 13 for a plain file, 2 in 13 for a folder and 1
        // in 13 for each of the rest. Many of those are paths that a careful removal has to treat
        // differently from an ordinary leftover.
        switch (m_rng.bounded(13)) {
        case 0:
        case 1:
        case 2:
            return m_mac.userFile(location(), name() + u".plist"_s, bytes);
        case 3:
        case 4:
            return m_mac.userFolder(location(), name(), bytes, 1 + int(m_rng.bounded(3)));
        case 5:
            // The location folder itself, which may hold the leftovers of other apps.
            return m_mac.folder(m_mac.userLibrary(location()));
        case 6:
            // The plan names the file inside, while the item lying directly in the location is its
            // folder.
            return m_mac.file(m_mac.userLibrary(location() + u'/' + name() + u"/deeper.bin"_s), bytes);
        case 7:
            return m_mac.file(
                m_mac.userLibrary((chance(50) ? u"Keychains/"_s : u"Mobile Documents/"_s) + name()), bytes);
        case 8:
            return m_mac.systemFile(chance(50) ? u"LaunchDaemons"_s : u"Application Support"_s, name(), bytes);
        case 9:
            return m_mac.file(u"~/Documents/"_s + name(), bytes);
        case 10:
            // A path that is planned but never created here.
            return m_mac.userLibrary(location() + u'/' + name());
        case 11: {
            // The target holds real data, so a removal that followed the link would change the
            // outside tree.
            const QString target = outside() + u'/' + name();
            SampleFiles::writeFilled(target + u"/data.bin"_s, bytes);
            const QString link = m_mac.userLibrary(location() + u'/' + name());
            SampleFiles::makeSymlink(link, target);
            return link;
        }
        default: {
            const QString link = m_mac.userLibrary(location() + u'/' + name());
            // Following this link would reach the folder that holds other apps.
            SampleFiles::makeSymlink(link, m_mac.path(u"/Applications"_s));
            return link;
        }
        }
    }

    void swapForLink(const QString &path)
    {
        const QFileInfo info(path);
        // A path listed twice may already have been swapped, and a link is not swapped again.
        if (!info.exists() || info.isSymLink())
            return;
        const QString keep = outside() + u"/swapped-"_s + name();
        QDir().mkpath(outside());
        // The content survives under a new name outside, and the link points either there or at
        // the applications folder.
        if (QDir().rename(path, keep))
            SampleFiles::makeSymlink(path, chance(50) ? keep : m_mac.path(u"/Applications"_s));
    }

    QRandomGenerator m_rng;
    QString m_base;
    SampleMac m_mac;
    int m_counter = 0;
};

} // namespace

TEST(RemovalRobustness, RandomTreesPlansAndFaultsNeverLoseOrStrayAnything)
{
    for (int run = 0; run < Config::runs; ++run) {
        SCOPED_TRACE(run);
        QTemporaryDir dir;
        const QString base = QDir(dir.path()).canonicalPath();
        const TrashSandbox sandbox(base + u"/sandbox"_s);
        RandomRun random(Config::seed + quint32(run), base);
        // Build, running and faults draw from the same generator, so their order is part of what
        // the seed reproduces.
        const QList<RemovalRequest> requests = random.build();
        const QSet<QString> running = random.running(requests);
        const auto trasher = std::make_shared<FaultyTrasher>(random.faults(requests));
        const SafetyGuard guard(random.mac().home(), random.mac().systemRoot());
        const Remover remover(trasher, guard, [running] { return answerRunning(running); });

        const QStringList watched {random.mac().root(), random.outside()};
        // Taken after the swaps for links, which therefore belong to the starting state and need
        // no explanation later.
        const QMap<QString, QByteArray> before = TreeSnapshot::take(watched);
        const RemovalReport report = await(remover.run(requests));
        const QMap<QString, QString> inTrash = sandbox.trashed();

        QSet<QString> planned;
        // Counts how often a path is listed; a folder shared by two apps counts 2.
        QMap<QString, int> listings;
        for (const RemovalRequest &request : requests) {
            for (const QString &path : request.paths) {
                planned.insert(path);
                ++listings[path];
            }
        }
        // Adds up trashed, failed and skipped. The keys must equal the planned paths, so nothing
        // is dropped or invented, and a count of 2 would mean one item with two answers.
        QMap<QString, int> reported;
        for (const QString &path : report.trashed)
            ++reported[path];
        for (auto it = report.failed.cbegin(); it != report.failed.cend(); ++it)
            ++reported[it.key()];
        for (auto it = report.skipped.cbegin(); it != report.skipped.cend(); ++it)
            ++reported[it.key()];
        EXPECT_EQ(QSet<QString>(reported.keyBegin(), reported.keyEnd()), planned);
        for (auto it = reported.cbegin(); it != reported.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << qPrintable(it.key());

        // A difference between the snapshots is explained by an item in the Trash or by one the
        // trasher itself moved away. Items that lost their entry after the move are covered too,
        // since the Trash is read directly.
        QMap<QString, QString> moved = inTrash;
        moved.insert(trasher->movedAway());
        EXPECT_EQ(TreeSnapshot::unexplained(before, TreeSnapshot::take(watched), moved), QStringList());

        QStringList leftoverRoots;
        for (const QString &location : LeftoverFinder::userLocations())
            leftoverRoots.append(random.mac().userLibrary(location));
        QSet<QString> bundlesGone;
        for (const RemovalRequest &request : requests) {
            // A running app's bundle is not collected, so if it reached the Trash the check below
            // would have no excuse for it.
            if (!running.contains(request.app.bundleID) && inTrash.contains(request.app.url))
                bundlesGone.insert(request.app.url);
        }
        for (auto it = inTrash.cbegin(); it != inTrash.cend(); ++it) {
            const QString &path = it.key();
            const bool pickedBundle = bundlesGone.contains(path) && !guard.checkApp(path);
            // An ordinary leftover lies directly in one of the known locations and was no link
            // when the removal began.
            const bool libraryItem = leftoverRoots.contains(parentOf(path)) && !before.value(path).startsWith("link:");
            EXPECT_TRUE(planned.contains(path) && (pickedBundle || libraryItem)) << qPrintable(path);
        }
        // The reverse is not demanded: an item whose entry was lost may lie in the Trash without
        // being reported as trashed.
        for (const QString &path : report.trashed)
            EXPECT_TRUE(inTrash.contains(path)) << qPrintable(path);

        for (const RemovalRequest &request : requests) {
            // A bundle is held back if its app runs or if it was planned and failed. A request
            // that never listed its bundle is held back by a running app alone.
            const bool bundleHeldBack = running.contains(request.app.bundleID)
                || (request.paths.contains(request.app.url) && report.failed.contains(request.app.url));
            if (!bundleHeldBack)
                continue;
            for (const QString &path : request.paths) {
                // A path listed more than once is passed over, since another app whose removal
                // went ahead may have taken it.
                if (path != request.app.url && listings.value(path) == 1) {
                    EXPECT_FALSE(inTrash.contains(path)) << qPrintable(path);
                }
            }
        }
    }
}
