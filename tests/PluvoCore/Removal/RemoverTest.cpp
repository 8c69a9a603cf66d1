/*
 * Runs Remover over apps and leftovers laid out in a temporary sample Mac, with a trasher that
 * records what it is handed. A test writes bundles and files through the fixture, passes them on
 * as requests, then compares the batches the trasher saw and the report. Together the tests pin
 * the order of decisions: running apps, vanished paths, safety rules, then bundles before
 * leftovers. Whatever steers a run, such as running IDs, answers and language, has to be set
 * before it starts.
 */
#include "Removal/Remover.h"

#include "CoroTest.h"
#include "Language/Lang.h"
#include "SampleMac.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// Records every batch it is handed and answers with what the test asks for (trashed by default).
class RecordingTrasher final : public Trashing
{
public:
    // Nothing is moved on disk, so the same bundle can be used in a second run.
    QCoro::Task<QMap<QString, TrashOutcome>> trash(QList<TrashItem> items) const override
    {
        QStringList paths;
        for (const TrashItem &item : std::as_const(items))
            paths.append(item.path);
        // One entry per call keeps the batch borders visible: {{a, b}, {c}} means two calls, {{a,
        // b, c}} one.
        m_calls->append(paths);
        QMap<QString, TrashOutcome> outcomes;
        for (const QString &path : std::as_const(paths)) {
            if (m_missing->contains(path))
                continue;
            outcomes.insert(path, m_answers->value(path, TrashOutcome::trashed()));
        }
        co_return outcomes;
    }

    QList<QStringList> calls() const { return *m_calls; }
    void answer(const QString &path, const TrashOutcome &outcome) { m_answers->insert(path, outcome); }
    void leaveOut(const QString &path) { m_missing->insert(path); }

private:
    // Reached through pointers because trash() is const: it may not append to a plain member, but
    // it may change what a pointer points to.
    std::shared_ptr<QList<QStringList>> m_calls = std::make_shared<QList<QStringList>>();
    std::shared_ptr<QMap<QString, TrashOutcome>> m_answers = std::make_shared<QMap<QString, TrashOutcome>>();
    std::shared_ptr<QSet<QString>> m_missing = std::make_shared<QSet<QString>>();
};

QCoro::Task<QSet<QString>> answerRunning(QSet<QString> ids, std::shared_ptr<int> asked)
{
    ++*asked;
    co_return ids;
}

class RemoverTest : public ::testing::Test
{
protected:
    // Declared before mac, because members are built in this order and mac is given this
    // directory's path.
    QTemporaryDir dir;
    SampleMac mac {dir.path()};
    std::shared_ptr<RecordingTrasher> trasher = std::make_shared<RecordingTrasher>();
    std::shared_ptr<int> runningAsked = std::make_shared<int>(0);
    QSet<QString> runningIDs;

    // The language is shared by the whole program. Going back to Korean here, which also happens
    // after a failed assertion, keeps one test's English out of the next.
    void TearDown() override { Lang::setCurrent(Lang::ko); }

    // Builds a new remover for each call, but the trasher and the counter are the fixture's, so
    // their records add up over several runs in one test.
    RemovalReport run(const QList<RemovalRequest> &requests)
    {
        // The lambda is a plain function that passes copies of its captures to a coroutine. Were
        // it a coroutine itself, its captures would be gone once the lambda object was destroyed,
        // even with the task still suspended.
        const Remover remover(trasher, SafetyGuard(mac.home(), mac.systemRoot()),
            [ids = runningIDs, asked = runningAsked] { return answerRunning(ids, asked); });
        return await(remover.run(requests));
    }

    // Writes the bundle and describes it by the path write() returned, which is what the tests
    // must compare with. The name comes from the file name: Editor.app gives Editor.
    AppIdentity app(const QString &bundlePath, const QString &bundleID) const
    {
        const QString path = mac.app(bundlePath).id(bundleID).write();
        return AppIdentity {.url = path, .bundleID = bundleID, .name = QFileInfo(path).completeBaseName()};
    }

    QString cache(const QString &name) const { return mac.userFolder(u"Caches"_s, name, 16); }
    QString preferences(const QString &name) const { return mac.userFile(u"Preferences"_s, name + u".plist"_s, 16); }
};

} // namespace

// An empty request list still leads to the question about running apps, so the count is 1, not 0.
TEST_F(RemoverTest, NothingToDoAsksOnlyForTheRunningApps)
{
    EXPECT_EQ(run({}), RemovalReport());
    EXPECT_EQ(*runningAsked, 1);
    EXPECT_TRUE(trasher->calls().isEmpty());
}

// The bundles of both requests go first, in request order, because a bundle's fate decides about
// its leftovers. The second batch then joins the leftovers: two from the editor, one from the
// viewer.
TEST_F(RemoverTest, TwoAppsGoInOneBundleBatchThenOneLeftoverBatch)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const AppIdentity viewer = app(u"/Applications/Viewer.app"_s, u"com.example.viewer"_s);
    const QString editorCache = cache(u"com.example.editor"_s);
    const QString editorPrefs = preferences(u"com.example.editor"_s);
    const QString viewerCache = cache(u"com.example.viewer"_s);

    const RemovalReport report = run({
        {.app = editor, .paths = {editor.url, editorCache, editorPrefs}},
        {.app = viewer, .paths = {viewer.url, viewerCache}},
    });

    EXPECT_EQ(
        trasher->calls(), (QList<QStringList> {{editor.url, viewer.url}, {editorCache, editorPrefs, viewerCache}}));
    EXPECT_EQ(report,
        (RemovalReport {.trashed = {editor.url, viewer.url, editorCache, editorPrefs, viewerCache},
            .removedApps = {editor, viewer}}));
    EXPECT_EQ(*runningAsked, 1);
}

TEST_F(RemoverTest, RunningAppIsNotTouched)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const AppIdentity viewer = app(u"/Applications/Viewer.app"_s, u"com.example.viewer"_s);
    const QString editorCache = cache(u"com.example.editor"_s);
    const QString viewerCache = cache(u"com.example.viewer"_s);
    runningIDs = {u"com.example.editor"_s};

    // The com.example.gone cache is never created, yet it is expected as appRunning: the running
    // check comes before the look at whether a path exists.
    const RemovalReport report = run({
        {.app = editor, .paths = {editor.url, editorCache, mac.userLibrary(u"Caches/com.example.gone"_s)}},
        {.app = viewer, .paths = {viewer.url, viewerCache}},
    });

    EXPECT_EQ(trasher->calls(), (QList<QStringList> {{viewer.url}, {viewerCache}}));
    EXPECT_EQ(report.skipped,
        (QMap<QString, SkipReason> {
            {editor.url, SkipReason::appRunning()},
            {editorCache, SkipReason::appRunning()},
            {mac.userLibrary(u"Caches/com.example.gone"_s), SkipReason::appRunning()},
        }));
    EXPECT_EQ(report.removedApps, QList<AppIdentity> {viewer});
}

// gone lies under /System/Applications, where a bundle that exists is refused as systemApp.
// Getting pluvoed() instead shows that existence is checked before the safety rules.
TEST_F(RemoverTest, VanishedPathsAreSkippedBeforeAnyRule)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    // The link itself is on disk, but its target is never created; such a link counts as vanished
    // too.
    const QString dangling = mac.symlink(u"~/Library/Caches/com.example.editor.link"_s, u"~/Library/Caches/nowhere"_s);
    const QString gone = mac.path(u"/System/Applications/Gone.app"_s);
    const QString goneRoot = mac.userLibrary(u"Logs"_s);

    const RemovalReport report = run({{.app = editor, .paths = {editor.url, dangling, gone, goneRoot}}});

    EXPECT_EQ(report.skipped,
        (QMap<QString, SkipReason> {
            {dangling, SkipReason::pluvoed()},
            {gone, SkipReason::pluvoed()},
            {goneRoot, SkipReason::pluvoed()},
        }));
    EXPECT_EQ(trasher->calls(), QList<QStringList> {{editor.url}});
}

// A bundle refused by the safety rules does not hold back its leftovers, unlike one that is
// running or that the trasher failed to move. With both bundles refused, no empty bundle batch is
// sent.
TEST_F(RemoverTest, RefusedBundleKeepsItsOwnLeftoversGoing)
{
    const AppIdentity system = app(u"/System/Applications/Chess.app"_s, u"com.apple.Chess"_s);
    const AppIdentity mounted = app(u"/Volumes/Installer/Setup.app"_s, u"com.example.setup"_s);
    const QString chessCache = cache(u"com.apple.Chess"_s);
    const QString setupPrefs = preferences(u"com.example.setup"_s);

    const RemovalReport report = run({
        {.app = system, .paths = {system.url, chessCache}},
        {.app = mounted, .paths = {mounted.url, setupPrefs}},
    });

    EXPECT_EQ(trasher->calls(), (QList<QStringList> {{chessCache, setupPrefs}}));
    EXPECT_EQ(report,
        (RemovalReport {.trashed = {chessCache, setupPrefs},
            .skipped = {{system.url, SkipReason::rejected(SafetyRejection::systemApp)},
                {mounted.url, SkipReason::rejected(SafetyRejection::diskImage)}}}));
}

TEST_F(RemoverTest, RejectedLeftoversNeverReachTheTrasher)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const QString caches = mac.folder(mac.userLibrary(u"Caches"_s));
    const QString keychain = mac.file(u"~/Library/Keychains/login.keychain-db"_s, 8);
    // The link has the name of the editor's own cache folder, which goes to the trash in other
    // tests. What counts against it is that it points to /Applications.
    const QString escaping = mac.symlink(u"~/Library/Caches/com.example.editor"_s, u"/Applications"_s);
    const QString nestedLogin = mac.folder(editor.url + u"/Contents/Library/LoginItems/Helper.app"_s);

    const RemovalReport report = run({{.app = editor, .paths = {editor.url, caches, keychain, escaping, nestedLogin}}});

    EXPECT_EQ(trasher->calls(), QList<QStringList> {{editor.url}});
    EXPECT_EQ(report.skipped,
        (QMap<QString, SkipReason> {
            {caches, SkipReason::rejected(SafetyRejection::isLocationItself)},
            {keychain, SkipReason::rejected(SafetyRejection::protectedPath)},
            {escaping, SkipReason::rejected(SafetyRejection::symlinkEscapes)},
            {nestedLogin, SkipReason::rejected(SafetyRejection::outsideAllowedRoots)},
        }));
}

TEST_F(RemoverTest, FailedBundleHoldsBackOnlyItsOwnLeftovers)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const AppIdentity viewer = app(u"/Applications/Viewer.app"_s, u"com.example.viewer"_s);
    const QString editorCache = cache(u"com.example.editor"_s);
    const QString viewerCache = cache(u"com.example.viewer"_s);
    trasher->answer(editor.url, TrashOutcome::failed(u"Finder could not move it"_s));

    const RemovalReport report = run({
        {.app = editor, .paths = {editor.url, editorCache}},
        {.app = viewer, .paths = {viewer.url, viewerCache}},
    });

    // Both bundles were tried in one batch, and the editor's failure became known before the
    // leftovers went. So editorCache is missing from the second batch and stays with the app that
    // is still there.
    EXPECT_EQ(trasher->calls(), (QList<QStringList> {{editor.url, viewer.url}, {viewerCache}}));
    EXPECT_EQ(report,
        (RemovalReport {.trashed = {viewer.url, viewerCache},
            .failed = {{editor.url, u"Finder could not move it"_s}},
            .skipped = {{editorCache, SkipReason::appNotRemoved()}},
            .removedApps = {viewer}}));
}

// The request has no bundle path, so there is no move to wait for and the leftover goes in the
// first batch. removedApps stays empty, as the app itself was not taken.
TEST_F(RemoverTest, UntickedBundleStillTrashesTheLeftovers)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const QString editorCache = cache(u"com.example.editor"_s);

    const RemovalReport report = run({{.app = editor, .paths = {editorCache}}});

    EXPECT_EQ(trasher->calls(), QList<QStringList> {{editorCache}});
    EXPECT_EQ(report, (RemovalReport {.trashed = {editorCache}}));
}

TEST_F(RemoverTest, MissingAnswerIsAFailureInTheInterfaceLanguage)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const QString editorCache = cache(u"com.example.editor"_s);
    const QString editorPrefs = preferences(u"com.example.editor"_s);
    trasher->leaveOut(editorCache);
    trasher->leaveOut(editorPrefs);

    Lang::setCurrent(Lang::en);
    const RemovalReport english = run({{.app = editor, .paths = {editor.url, editorCache}}});
    Lang::setCurrent(Lang::ko);
    const RemovalReport korean = run({{.app = editor, .paths = {editor.url, editorPrefs}}});

    // Checked after the switch to Korean: the English text has to be fixed in the report during
    // the run, not looked up when it is read.
    EXPECT_EQ(english.failed, (QMap<QString, QString> {{editorCache, u"No result was reported"_s}}));
    EXPECT_EQ(korean.failed, (QMap<QString, QString> {{editorPrefs, u"결과를 확인하지 못했습니다"_s}}));
    EXPECT_EQ(english.removedApps, QList<AppIdentity> {editor});
}

// A path named in two requests is taken once, so the trasher is not asked to move an item that its
// first move would already have taken away.
TEST_F(RemoverTest, AnItemListedByTwoAppsIsHandledOnce)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const AppIdentity viewer = app(u"/Applications/Viewer.app"_s, u"com.example.viewer"_s);
    const QString shared = mac.userFolder(u"Group Containers"_s, u"TEAMID123X.com.example.shared"_s, 16);

    const RemovalReport report = run({
        {.app = editor, .paths = {editor.url, shared}},
        {.app = viewer, .paths = {viewer.url, shared}},
    });

    EXPECT_EQ(trasher->calls(), (QList<QStringList> {{editor.url, viewer.url}, {shared}}));
    EXPECT_EQ(report.trashed, (QStringList {editor.url, viewer.url, shared}));
}

// The bundles are written to disk, so it is their place that decides. Something already in a trash
// gets the same reason as a vanished path.
TEST_F(RemoverTest, WhatIsAlreadyInATrashIsNeverCountedAsMoved)
{
    const QStringList inTrash {
        app(u"~/.Trash/Old.app"_s, u"com.example.old"_s).url,
        app(u"~/.local/share/Trash/files/Older.app"_s, u"com.example.older"_s).url,
        app(u"/Volumes/Disk/.Trash-1000/files/Oldest.app"_s, u"com.example.oldest"_s).url,
    };
    for (const QString &bundle : inTrash) {
        SCOPED_TRACE(bundle.toStdString());
        const RemovalReport report = run({{.app = {.url = bundle, .bundleID = {}, .name = {}}, .paths = {bundle}}});

        EXPECT_TRUE(report.trashed.isEmpty());
        EXPECT_TRUE(report.removedApps.isEmpty());
        EXPECT_EQ(report.skipped.value(bundle), SkipReason::pluvoed());
    }
    EXPECT_TRUE(trasher->calls().isEmpty());
}

// The settings change while the remover asks what runs, after the plan was last vetted: what they
// now take out is neither ended nor moved, and settings that cannot be read stop everything.
TEST_F(RemoverTest, SettingsChangedWhileTheRunningAppsAreAskedForAreHeldToBeforeAnythingMoves)
{
    const AppIdentity editor = app(u"/Applications/Editor.app"_s, u"com.example.editor"_s);
    const AppIdentity viewer = app(u"/Applications/Viewer.app"_s, u"com.example.viewer"_s);
    const QString editorCache = cache(u"com.example.editor"_s);
    const QString viewerCache = cache(u"com.example.viewer"_s);
    const QList<RemovalRequest> requests
        = {{.app = editor, .paths = {editor.url, editorCache}}, {.app = viewer, .paths = {viewer.url, viewerCache}}};
    const QString damaged = u"the list of protected apps cannot be used"_s;

    // A row holds the settings that appear during the question, then the batches and report they
    // must lead to. Protecting com.example.editor takes out editor.url and editorCache, leaving
    // {viewer.url} and {viewerCache}. Excluding viewerCache still lets both bundles go. A problem
    // text becomes the failure of all four paths, and no batch is sent.
    const struct {
        const char *name;
        RemovalSettings changed;
        QList<QStringList> batches;
        RemovalReport report;
    } cases[] = {
        {"an app protected", {.protectedIDs = {u"com.example.editor"_s}, .excludedPaths = {}, .problem = {}},
            {{viewer.url}, {viewerCache}},
            {.trashed = {viewer.url, viewerCache},
                .skipped = {{editor.url, SkipReason::appProtected()}, {editorCache, SkipReason::appProtected()}},
                .removedApps = {viewer}}},
        {"an item never to offer again", {.protectedIDs = {}, .excludedPaths = {viewerCache}, .problem = {}},
            {{editor.url, viewer.url}, {editorCache}},
            {.trashed = {editor.url, viewer.url, editorCache},
                .skipped = {{viewerCache, SkipReason::excluded()}},
                .removedApps = {editor, viewer}}},
        {"a list that cannot be read", {.protectedIDs = {}, .excludedPaths = {}, .problem = damaged}, {},
            {.failed = {{editor.url, damaged}, {editorCache, damaged}, {viewer.url, damaged}, {viewerCache, damaged}}}},
    };
    for (const auto &[name, changed, batches, expected] : cases) {
        SCOPED_TRACE(name);
        // A new recorder per row, so batches from an earlier row are not counted. It has to be in
        // place before the remover is given the pointer.
        trasher = std::make_shared<RecordingTrasher>();
        // Starts with nothing protected or excluded. Both callbacks share this object, so what the
        // first one writes is seen the next time the second one is called.
        auto settings = std::make_shared<RemovalSettings>();
        const Remover remover(
            trasher, SafetyGuard(mac.home(), mac.systemRoot()),
            [settings, changed = changed] {
                *settings = changed;
                // Says that nothing is running, so what is held back comes from the settings
                // alone.
                return answerRunning({}, std::make_shared<int>(0));
            },
            {}, [settings] { return *settings; });

        EXPECT_EQ(await(remover.run(requests)), expected);
        EXPECT_EQ(trasher->calls(), batches);
    }
}
