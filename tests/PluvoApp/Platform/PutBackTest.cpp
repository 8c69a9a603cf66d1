/*
 * Checks that a removal can be undone, using real files under a temporary directory. Items first
 * move to a sandboxed Trash, either by a whole removal through the app list model or by a direct
 * call to the trasher. A journal records where each one went, and put-back works from that
 * journal. Results are judged by the put-back report, by what is left in the Trash and by
 * snapshots of the sample tree taken before and after. The last test also runs a thread that swaps
 * names in the Trash while put-back is at work.
 */
#include "Platform/PutBack.h"

#include "CoroTest.h"
#include "Platform/DirectTrasher.h"
#include "Platform/PluvoEnvironment.h"
#include "Platform/RemovalJournal.h"
#include "Removal/JournalCodec.h"
#include "SampleFiles.h"
#include "SampleMac.h"
#include "System/NoFollowPath.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdio.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Fixed, so that the undoneAt read back from a journal can be compared for equality. Later moments
// are made by adding seconds to it.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'780'000'000, Qt::UTC);

/// A sample Mac of three apps with leftovers and one bystander, and a sandboxed Trash.
class PutBackTest : public testing::Test
{
protected:
    // The base path is canonical, so symbolic links in the temporary directory's own path are
    // already resolved when the sandbox and sample paths are built on it.
    PutBackTest()
        : base(QDir(dir.path()).canonicalPath())
        , sandbox(base + u"/sandbox"_s)
        , mac(base + u"/mac"_s)
    {
        // The identifier is the lower-cased name behind a prefix, so Alpha becomes
        // org.pluvotest.alpha. The cache folder and the preferences file carry that identifier,
        // which lets tests find them again by path.
        for (const QString &name : {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}) {
            const QString id = u"org.pluvotest."_s + name.toLower();
            apps.append(mac.app(u"/Applications/"_s + name + u".app"_s).id(id).name(name).payload(2048).write());
            mac.userFolder(u"Caches"_s, id, 4096, 3);
            mac.userFile(u"Preferences"_s, id + u".plist"_s, 300);
        }
        // Gamma alone gets a saved state folder. Its parent holds nothing else, so it is empty
        // once Gamma is removed, and the first test relies on that.
        savedState = mac.userFolder(u"Saved Application State"_s, u"org.pluvotest.gamma.savedState"_s, 512);
        // An app that no test selects. Its bundle and preferences are part of the tree snapshots,
        // so a change to them would show there.
        mac.app(u"/Applications/Bystander.app"_s).id(u"org.pluvotest.bystander"_s).write();
        mac.userFile(u"Preferences"_s, u"org.pluvotest.bystander.plist"_s, 100);
    }

    QString journals() const { return RemovalJournal::folderOf(mac.home()); }
    // The script runner is a path under the test's own directory where nothing is created, so the
    // system's osascript is not the one named.
    PluvoEnvironment::Paths paths() const
    {
        return {.root = mac.systemRoot(), .home = mac.home(), .scriptRunner = base + u"/no-osascript"_s};
    }

    /// Removes the three apps with everything found for them, through the composition root.
    AppListModel::Phase removeThree() const
    {
        // The order matters: loading gives the model its apps, each one is then selected and
        // prepared, and the plan is made last from those results. If there is no plan, nothing is
        // removed and the phase is returned as it stands, so callers assert on the phase or its
        // journal before going on.
        const std::unique_ptr<AppListModel> model = PluvoEnvironment::makeModel(paths(), true);
        await(model->load());
        for (const QString &app : apps) {
            model->toggle(app);
            await(model->prepare(app));
        }
        const std::optional<RemovalPlan> plan = model->makeRemovalPlan();
        if (plan)
            await(model->remove(*plan));
        return model->phase();
    }

    /// Moves items to the sandboxed Trash with the real writer, as a removal does.
    RemovalReport trash(const QStringList &paths) const
    {
        // Each path is pinned relative to its own parent folder. Both the pin and the resulting
        // placement are dereferenced unchecked, so callers must pass paths that exist and that the
        // trasher can move.
        QList<TrashItem> items;
        for (const QString &path : paths)
            items.append(*NoFollowPath::pin(path, QFileInfo(path).path()));
        const QMap<QString, TrashOutcome> outcomes = await(DirectTrasher(sandbox.trashFolder()).trash(items));
        // Only the trashed list and the placements are filled in, in the order the paths were
        // given. The crash test relies on that order.
        RemovalReport report;
        for (const QString &path : paths) {
            report.trashed.append(path);
            report.placements.insert(path, *outcomes.value(path).placement);
        }
        return report;
    }

    // The part is "files" for the items or "info" for their info files. Hidden names are not
    // listed, and a missing folder gives an empty list just as an empty one does.
    QStringList inTrash(const QString &part) const
    {
        return QDir(sandbox.trashFolder() + u'/' + part).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The declaration order matters: base is computed from dir, and sandbox and mac from base.
    // Destruction runs the other way, so the directory is deleted after everything that lives in
    // it.
    QTemporaryDir dir;
    QString base;
    TrashSandbox sandbox;
    SampleMac mac;
    // Bundle paths in the order Alpha, Beta, Gamma. Tests pick them by index.
    QStringList apps;
    QString savedState;
};

TEST_F(PutBackTest, ThreeAppsRemovedAndPutBackLeaveTheTreeAsItWas)
{
    const auto before = TreeSnapshot::take(mac.root());
    const AppListModel::Phase phase = removeThree();
    ASSERT_EQ(phase.kind, AppListModel::Phase::Case::done);
    ASSERT_EQ(phase.report.removedApps.size(), 3);
    ASSERT_TRUE(phase.journal);
    // The journal is read back from disk and must list the same paths, in the same order and with
    // the same placements, as the report of the removal.
    const std::optional<JournaledRemoval> journal = RemovalJournal::read(*phase.journal).removal;
    ASSERT_TRUE(journal);
    QStringList listed;
    for (const JournalEntry &entry : journal->items) {
        listed.append(entry.path);
        EXPECT_EQ(entry.placement, phase.report.placements.value(entry.path)) << entry.path.toStdString();
    }
    EXPECT_EQ(listed, phase.report.trashed);
    EXPECT_FALSE(QFileInfo(*phase.journal).permissions() & QFileDevice::ReadOther);

    // The folder that held only a removed item goes too; putting back makes it again.
    ASSERT_TRUE(QDir().rmdir(QFileInfo(savedState).path()));

    const PutBackReport report = PutBack::removal(paths(), *phase.journal, now);
    EXPECT_EQ(report.kind, PutBackReport::Case::done);
    EXPECT_TRUE(report.notPutBack.isEmpty());
    // Compared as sets, because put-back does not follow the order of the list. The crash test
    // below expects the reverse order.
    EXPECT_EQ(
        QSet<QString>(report.putBack.cbegin(), report.putBack.cend()), QSet<QString>(listed.cbegin(), listed.cend()));
    // Equality covers the parent folder deleted above as well, so it must have been made again.
    EXPECT_EQ(TreeSnapshot::take(mac.root()), before);
    // Going back uses up both halves of a Trash entry: the item and its info file.
    EXPECT_EQ(inTrash(u"files"_s), QStringList());
    EXPECT_EQ(inTrash(u"info"_s), QStringList());
    EXPECT_EQ(RemovalJournal::read(*phase.journal).removal->undoneAt, now);

    // The second attempt passes a time 60 seconds later, so a journal that was marked again would
    // read back a different undoneAt.
    const PutBackReport again = PutBack::removal(paths(), *phase.journal, now.addSecs(60));
    EXPECT_EQ(again.kind, PutBackReport::Case::alreadyDone);
    EXPECT_TRUE(again.putBack.isEmpty() && again.notPutBack.isEmpty());
    EXPECT_EQ(RemovalJournal::read(*phase.journal).removal->undoneAt, now) << "the first put-back stays on record";
    EXPECT_EQ(TreeSnapshot::take(mac.root()), before);
}

TEST_F(PutBackTest, AnItemGoneFromTheTrashOrWhosePlaceIsTakenIsLeftWhereItIs)
{
    const AppListModel::Phase phase = removeThree();
    ASSERT_TRUE(phase.journal);
    const QMap<QString, TrashPlacement> placements = phase.report.placements;
    // Three items fail in three ways: Alpha's bundle is gone from the Trash, the place of Beta's
    // bundle is occupied, and the name of Gamma's cache in the Trash now belongs to something
    // else.
    const QString emptied = apps[0];
    const QString taken = apps[1];
    const QString renamedInTrash = mac.userLibrary(u"Caches/org.pluvotest.gamma"_s);

    // Emptied from the Trash in between.
    ASSERT_TRUE(QDir(placements[emptied].path).removeRecursively());
    ASSERT_TRUE(QFile::remove(placements[emptied].infoPath));
    // Something new at the original path.
    SampleFiles::writeFile(taken, "a new file the user made");
    // The Trash was emptied and its name reused by another item from somewhere else.
    ASSERT_TRUE(QDir(placements[renamedInTrash].path).removeRecursively());
    ASSERT_TRUE(QFile::remove(placements[renamedInTrash].infoPath));
    // The stranger's item and its info file both take over the old names. Everything the journal
    // names therefore exists in the Trash again, and names alone would not tell the two apart.
    const QString stranger = mac.userFile(u"Caches"_s, u"stranger"_s, 10);
    const RemovalReport other = trash({stranger});
    ASSERT_TRUE(QDir().rename(other.placements[stranger].path, placements[renamedInTrash].path));
    ASSERT_TRUE(QFile::rename(other.placements[stranger].infoPath, placements[renamedInTrash].infoPath));

    const PutBackReport report = PutBack::removal(paths(), *phase.journal, now);

    EXPECT_EQ(report.kind, PutBackReport::Case::done);
    EXPECT_EQ(report.notPutBack,
        (QMap<QString, PutBackProblem> {{emptied, PutBackProblem::notInTrash()}, {taken, PutBackProblem::placeTaken()},
            {renamedInTrash, PutBackProblem::notInTrash()}}));
    // The three failures do not hold up the rest: every other trashed item goes back.
    EXPECT_EQ(report.putBack.size(), phase.report.trashed.size() - 3);
    for (const QString &path : report.putBack)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(emptied));
    EXPECT_FALSE(QFileInfo::exists(renamedInTrash));
    QFile takenFile(taken);
    ASSERT_TRUE(takenFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(takenFile.readAll(), "a new file the user made");
    EXPECT_TRUE(QFileInfo::exists(placements[taken].path)) << "left in the Trash";
    EXPECT_TRUE(QFileInfo::exists(placements[taken].infoPath));
    EXPECT_TRUE(QFileInfo::exists(placements[renamedInTrash].path)) << "the other item is not taken for this one";
}

TEST_F(PutBackTest, ACrashedRunLeavesAWholeJournalOrNothingThatCounts)
{
    const QString cache = mac.userLibrary(u"Caches/org.pluvotest.alpha"_s);
    const QString prefs = mac.userLibrary(u"Preferences/org.pluvotest.alpha.plist"_s);
    const auto before = TreeSnapshot::take(mac.root());
    // The process died right after the journal was written: the journal is whole, and one item
    // went through Finder, which does not say where it put it.
    RemovalReport report = trash({cache, prefs});
    // Alpha's bundle is moved by hand to a folder outside both the sample tree and the sandboxed
    // Trash. It is listed as trashed but gets no placement, which is what put-back reports as
    // placeUnknown.
    const QString finderPlaced = apps[0];
    const QString finderTrash = base + u"/finder-trash/Alpha.app"_s;
    QDir().mkpath(QFileInfo(finderTrash).path());
    ASSERT_TRUE(QDir().rename(finderPlaced, finderTrash));
    report.trashed.prepend(finderPlaced);
    // And one listed move that never reached the Trash: the run was cut short before it.
    const QString unmoved = mac.userLibrary(u"Caches/org.pluvotest.beta"_s);
    report.trashed.append(unmoved);
    // The placement names two files that do not exist in the Trash. The item and info values are
    // borrowed from the cache's placement so that the entry is complete.
    report.placements.insert(unmoved,
        {.path = sandbox.trashFolder() + u"/files/org.pluvotest.beta"_s,
            .infoPath = sandbox.trashFolder() + u"/info/org.pluvotest.beta.trashinfo"_s,
            .item = report.placements[cache].item,
            .info = report.placements[cache].info});
    const std::optional<QString> journal = RemovalJournal::write(journals(), report, now);
    ASSERT_TRUE(journal);
    // A later write that never finished: a temporary file cut short, never renamed.
    SampleFiles::writeFile(journals() + u"/.20991231-000000-000-deadbeef.json.1234abcd.tmp"_s, "{\"format\":1,\"remo");

    // The unfinished file lies in the same folder, yet only the whole journal is counted.
    EXPECT_EQ(RemovalJournal::list(journals()).removals.size(), 1);
    const PutBackReport putBack = PutBack::lastRemoval(paths(), now);

    EXPECT_EQ(putBack.journal, *journal);
    // The report listed the bundle, cache, prefs and the unmoved folder, in that order. Put-back
    // works from the end, so of the two it can restore, prefs comes before cache.
    EXPECT_EQ(putBack.putBack, (QStringList {prefs, cache}));
    EXPECT_EQ(putBack.notPutBack,
        (QMap<QString, PutBackProblem> {
            {finderPlaced, PutBackProblem::placeUnknown()}, {unmoved, PutBackProblem::notInTrash()}}));
    // The bundle is returned by hand because put-back could not know where it was. The unmoved
    // folder never left its place, so the tree must now equal the first snapshot.
    ASSERT_TRUE(QDir().rename(finderTrash, finderPlaced));
    EXPECT_EQ(TreeSnapshot::take(mac.root()), before);
}

TEST_F(PutBackTest, NothingToPutBackWritesNoJournalAndSaysSo)
{
    EXPECT_EQ(RemovalJournal::write(journals(), RemovalReport {}, now), std::nullopt);
    EXPECT_EQ(PutBack::lastRemoval(paths(), now).kind, PutBackReport::Case::noRemoval);
    // The name has the form of a journal's, but the content cannot be decoded, so it does not
    // count as a removal.
    SampleFiles::writeFile(journals() + u"/20260101-000000-000-00000000.json"_s, "not a journal");
    EXPECT_EQ(PutBack::lastRemoval(paths(), now).kind, PutBackReport::Case::noRemoval);
}

// The writer keeps every journal it writes within what the reader takes, room for being marked
// undone included: a journal that cannot be read back would name a removal that cannot be put back.
TEST_F(PutBackTest, AJournalIsWrittenOnlyWhenItCanBeReadBackAfterBeingMarkedUndone)
{
    // Builds a report with one path of exactly pathLength characters: a slash and pathLength - 1
    // letters. They are plain ASCII, so each further character adds one byte to the encoded
    // journal.
    const auto reportOf = [](qsizetype pathLength) {
        RemovalReport report;
        report.trashed.append(u'/' + QString(pathLength - 1, u'x'));
        return report;
    };
    const auto sizeOf = [&](qsizetype pathLength) {
        const QString path = reportOf(pathLength).trashed.first();
        return JournalCodec::encode({.file = {}, .removedAt = now, .undoneAt = {}, .items = {{.path = path}}}).size();
    };
    // Everything but the path has a constant size, so one measurement gives the longest path that
    // fits. If the rest took 200 bytes and the limit were 5000, sizeOf(1000) would be 1200 and
    // largest 1000 + 5000 - 1200 = 4800, which encodes to exactly 5000.
    const qsizetype largest = 1000 + RemovalJournal::Config::maxWrittenBytes - sizeOf(1000);
    ASSERT_EQ(sizeOf(largest), RemovalJournal::Config::maxWrittenBytes);

    // One character beyond the limit is refused outright, and no partial journal is left to be
    // listed.
    EXPECT_EQ(RemovalJournal::write(journals(), reportOf(largest + 1), now), std::nullopt);
    EXPECT_TRUE(RemovalJournal::list(journals()).removals.isEmpty());

    const std::optional<QString> file = RemovalJournal::write(journals(), reportOf(largest), now);
    ASSERT_TRUE(file);
    const JournalReading written = RemovalJournal::read(*file);
    ASSERT_TRUE(written.removal) << written.problem.toStdString();
    // Marking fills in undoneAt, which was empty when the size was measured. The file starts at
    // the limit, so the second read shows that the reader still accepts it afterwards.
    ASSERT_TRUE(RemovalJournal::markUndone(*written.removal, now));
    const JournalReading undone = RemovalJournal::read(*file);
    ASSERT_TRUE(undone.removal) << undone.problem.toStdString();
    EXPECT_EQ(undone.removal->undoneAt, now);
}

TEST_F(PutBackTest, ListsJournalsNewestFirst)
{
    const QString cache = mac.userLibrary(u"Caches/org.pluvotest.alpha"_s);
    const QString prefs = mac.userLibrary(u"Preferences/org.pluvotest.beta.plist"_s);
    // The removals are given times five seconds apart, so there is a definite newest one.
    const std::optional<QString> older = RemovalJournal::write(journals(), trash({cache}), now);
    const std::optional<QString> newer = RemovalJournal::write(journals(), trash({prefs}), now.addSecs(5));
    ASSERT_TRUE(older && newer);

    const QList<JournalSummary> listed = RemovalJournal::list(journals()).removals;
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].file, *newer);
    EXPECT_EQ(listed[1].file, *older);
    // Only the newest removal is undone. The older one's cache is not in the report, and asking
    // again does not move on to it.
    EXPECT_EQ(PutBack::lastRemoval(paths(), now).putBack, QStringList {prefs});
    EXPECT_EQ(PutBack::lastRemoval(paths(), now).kind, PutBackReport::Case::alreadyDone)
        << "the last removal is the newest, put back or not";
}

// Which of an entry's two names in the Trash gets swapped. The numeric value also goes into the
// item names, so the two passes do not collide: round 5 uses org.race.0.5 and then org.race.1.5.
enum class Swapped { item, infoFile };

/// A second thread swapping names, stopped however the test ends.
struct Racer {
    std::atomic<bool> stop = false;
    std::thread thread;
    // A failed ASSERT returns from the test early, and destroying a thread that is still joinable
    // would end the process. The flag must be set before the join or the loop would not finish.
    // The thread must have been started, since joining an empty one throws.
    ~Racer()
    {
        stop = true;
        thread.join();
    }
};

// A file that cannot be opened gives "(none)", which keeps a missing file distinct from an empty
// one in the checks and messages.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Whoever can write the Trash swaps the item's name, or its info file's, with a decoy as fast as
// they can while the item is put back. The decoy never reaches the item's place and is never
// deleted; an item that does not go back stays in the Trash with its info file.
TEST_F(PutBackTest, ANameSwappedInTheTrashWhileItIsPutBackNeverBringsBackOrDeletesTheDecoy)
{
    // Whether a swap lands in the middle of a put-back is a matter of timing, so each kind is
    // tried many times.
    constexpr int rounds = 200;
    for (const Swapped swapped : {Swapped::item, Swapped::infoFile}) {
        SCOPED_TRACE(int(swapped));
        const QString trashFolder = sandbox.trashFolder();
        const auto nameOf = [swapped](int round) -> QString {
            return u"org.race."_s + QString::number(int(swapped)) + u'.' + QString::number(round);
        };
        const auto racedOf = [&](int round) -> QString {
            if (swapped == Swapped::item)
                return trashFolder + u"/files/"_s + nameOf(round);
            return trashFolder + u"/info/"_s + nameOf(round) + u".trashinfo"_s;
        };
        // The decoy lies beside the files and info folders, not inside them, so it is not itself
        // an entry of the Trash.
        const auto decoyOf = [&](int round) -> QString { return trashFolder + u"/decoy-"_s + nameOf(round); };

        std::atomic<int> racing = -1; ///< the round the racer swaps names in; -1 between rounds
        std::atomic<int> seen = -1; ///< the round the racer's current pass of swaps belongs to
        // Declared after the atomics and lambdas its thread uses, so it is destroyed first and the
        // thread has ended before they go.
        Racer racer;
        racer.thread = std::thread([&] {
            while (!racer.stop) {
                // The round is read once per pass, so both swaps of a pass use the same names even
                // if the round changes meanwhile. It is published in seen before the swaps start.
                // A later value in seen therefore means that the swaps of the earlier pass are
                // over.
                const int round = racing;
                seen = round;
                if (round < 0) {
                    std::this_thread::yield();
                    continue;
                }
                // RENAME_EXCHANGE swaps two existing names in one step, so the swap itself leaves
                // no moment when either is missing. The second call undoes the first unless
                // put-back stepped in between. Failures are ignored, because a name disappears
                // once put-back has moved the file.
                const QByteArray raced = QFile::encodeName(racedOf(round));
                const QByteArray decoy = QFile::encodeName(decoyOf(round));
                ::renameat2(AT_FDCWD, raced.constData(), AT_FDCWD, decoy.constData(), RENAME_EXCHANGE);
                ::renameat2(AT_FDCWD, raced.constData(), AT_FDCWD, decoy.constData(), RENAME_EXCHANGE);
            }
        });
        const auto waitForRacer = [&](int round) {
            while (seen != round)
                std::this_thread::yield();
        };

        // Problems are collected over all rounds, so one bad round does not hide the others. The
        // final message shows the first five at most.
        QStringList problems;
        for (int round = 0; round < rounds; ++round) {
            const QString original = mac.userLibrary(u"Caches/"_s + nameOf(round));
            SampleFiles::writeFile(original, "genuine");
            const std::optional<QString> journal = RemovalJournal::write(journals(), trash({original}), now);
            ASSERT_TRUE(journal);
            const QString info = trashFolder + u"/info/"_s + nameOf(round) + u".trashinfo"_s;
            const QString inTrash = trashFolder + u"/files/"_s + nameOf(round);
            ASSERT_TRUE(QFileInfo::exists(inTrash) && QFileInfo::exists(info));
            // The decoy must exist before the round opens, since an exchange needs both names.
            SampleFiles::writeFile(decoyOf(round), "decoy");

            // Waiting here makes sure that the racer has taken up this round before put-back
            // starts.
            racing = round;
            waitForRacer(round);
            const PutBackReport report = PutBack::removal(paths(), *journal, now);
            // After the round is closed, the wait lasts until the racer's last swaps are over, so
            // the files examined below no longer move.
            racing = -1;
            waitForRacer(-1);

            // Both names of the swap, whichever way round the racer left them.
            const QByteArray swappedPair = contentsOf(racedOf(round)) + '|' + contentsOf(decoyOf(round));
            // Both outcomes are allowed, as long as the files agree with the report. After a
            // successful put-back with the item swapped, the pair may read "(none)|decoy". If the
            // item stayed, "decoy|genuine" and "genuine|decoy" are both fine. For a swapped info
            // file, the genuine one is recognised by its "[Trash Info]" header.
            const bool putBack = report.putBack == QStringList {original};
            QString problem;
            if (!swappedPair.contains("decoy"))
                problem = u"the decoy is gone"_s;
            else if (putBack && contentsOf(original) != "genuine")
                problem = u"put back, but its place holds "_s + QString::fromUtf8(contentsOf(original));
            else if (!putBack && QFileInfo::exists(original))
                problem = u"not put back, but its place holds "_s + QString::fromUtf8(contentsOf(original));
            else if (!putBack && swapped == Swapped::item
                && !(swappedPair.contains("genuine") && QFileInfo::exists(info)))
                problem = u"not put back, and the item or its info file left the Trash"_s;
            else if (!putBack && swapped == Swapped::infoFile && !swappedPair.contains("[Trash Info]"))
                problem = u"not put back, and its info file is gone"_s;
            if (!problem.isEmpty())
                problems.append(u"round "_s + QString::number(round) + u": "_s + problem);
        }
        EXPECT_EQ(problems.size(), 0) << problems.mid(0, 5).join(u'\n').toStdString();
    }
}

} // namespace
