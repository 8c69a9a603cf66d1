/*
 * Checks that the command line judges paths by the folders they really lead to, and that it moves
 * nothing when it refuses. One fixture builds a sample system plus a link to its root, and its
 * tests compare answers through both spellings or start the program with unsuitable home folders.
 * A last test uses its own harness and blocks the Trash itself. The tests snapshot the system tree
 * before the runs and compare it afterwards, so a refusal counts only if the files are untouched
 * too.
 */
#include "CliHarness.h"
#include "SampleFiles.h"
#include "SampleGenerator.h"
#include "SampleMac.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// Runs pluvo-cli with HOME set to `home`, or without HOME at all when `home` is empty and
/// `unset` is true.
CliRun runWithHome(const QStringList &arguments, const QString &home, bool unset)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tests look for English text in the error messages, so the language must not depend on
    // the machine.
    environment.insert(u"PLUVO_LANG"_s, u"en"_s);
    // Unset and empty are separate cases: a null or empty `home` without `unset` still leaves HOME
    // defined, with an empty value.
    if (unset)
        environment.remove(u"HOME"_s);
    else
        environment.insert(u"HOME"_s, home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PLUVO_CLI_PATH), arguments);
    // With its input closed, a run that asks a question reads end of file and does not wait for an
    // answer.
    process.closeWriteChannel();
    process.waitForFinished(120'000);
    // A crash is reported as -1, which matches none of the exit codes the tests expect.
    return {.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        .out = QString::fromUtf8(process.readAllStandardOutput()),
        .err = QString::fromUtf8(process.readAllStandardError())};
}

// Keeps the order of the checks, so the results can be compared with the paths in the order they
// were passed.
QStringList results(const CliRun &run)
{
    QStringList found;
    for (const QJsonValue &check : run.json()[u"checks"_s].toArray())
        found.append(check[u"result"_s].toString());
    return found;
}

// The members are initialised in the order they are declared: `base` needs `dir`, and the two
// after it need `base`. The base path is canonical, so a link in the temporary folder's own path
// cannot blur the difference between the real root and `linkedRoot`. The link itself exists only
// after SetUp.
class CliTrustedPaths : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString base = QDir(dir.path()).canonicalPath();
    SampleMac mac {base + u"/mac"_s};
    QString linkedRoot = base + u"/linked-mac"_s;

    void SetUp() override
    {
        SampleGenerator::generate(mac, {.apps = 4, .seed = 12});
        SampleFiles::makeSymlink(linkedRoot, mac.root());
    }

    CliRun run(const QString &root, const QStringList &arguments) const
    {
        // The home is spelled under the given root, so with `linkedRoot` both options pass through
        // the link.
        return CliHarness::runPlain(
            QStringList {u"--root"_s, root, u"--home"_s, root + u"/Users/sample"_s} + arguments);
    }
};

} // namespace

TEST_F(CliTrustedPaths, ALinkedRootAnswersAsTheRealRootDoes)
{
    const TrashSandbox trash(base + u"/trash"_s);
    const auto before = TreeSnapshot::take(mac.root());

    const CliRun realList = run(mac.root(), {u"list"_s, u"--json"_s});
    const CliRun linkedList = run(linkedRoot, {u"list"_s, u"--json"_s});
    // The real root's run must succeed first, as two runs failing alike would also print equal
    // output.
    ASSERT_EQ(realList.exitCode, 0) << realList.err.toStdString();
    EXPECT_EQ(linkedList.out, realList.out);
    // Equal lists alone would not show this, since both could contain the system app.
    EXPECT_FALSE(linkedList.out.contains(u"Safari"_s)) << linkedList.out.toStdString();

    for (const QString &root : {mac.root(), linkedRoot}) {
        SCOPED_TRACE(root.toStdString());
        const CliRun apps = run(root,
            {u"check"_s, u"--app"_s, u"--json"_s, root + u"/System/Applications/Safari.app"_s,
                root + u"/Applications/Safari.app"_s, root + u"/Volumes/Installer/Setup.app"_s});
        EXPECT_EQ(apps.exitCode, 1);
        // One result for each path, in argument order: Safari counts as a system app in both
        // folders, and the app under Volumes as one on a disk image.
        EXPECT_EQ(results(apps), (QStringList {u"systemApp"_s, u"systemApp"_s, u"diskImage"_s}));

        const CliRun remove = run(root, {u"remove"_s, u"--yes"_s, u"Safari"_s});
        EXPECT_EQ(remove.exitCode, 2) << remove.out.toStdString();
        const CliRun removeByPath = run(root, {u"remove"_s, u"--yes"_s, root + u"/System/Applications/Safari.app"_s});
        EXPECT_NE(removeByPath.exitCode, 0);
    }
    EXPECT_EQ(TreeSnapshot::take(mac.root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());
}

// Each case names a home that is the system root, is / itself, has the system Library as its own,
// or is not known at all. The run must stop with code 2 and a single line of error before it
// judges the agent.
TEST_F(CliTrustedPaths, HomesThatWouldHandOverTheSystemLibraryAreRefused)
{
    const TrashSandbox trash(base + u"/trash"_s);
    // The agent is a real file in the system tree, so a removal that got through would show up in
    // the snapshot.
    const QString agent = mac.systemLaunchAgent(u"org.sample.agent"_s, {.program = u"/usr/bin/true"_s});
    const QString linkedLibraryHome = base + u"/linked-library-home"_s;
    QDir().mkpath(linkedLibraryHome);
    // Through this link, a path below the home's Library is really a path in the system Library.
    SampleFiles::makeSymlink(linkedLibraryHome + u"/Library"_s, mac.systemLibrary());
    const QString linkedRootHome = base + u"/root-link-home"_s;
    SampleFiles::makeSymlink(linkedRootHome, mac.root());
    const auto before = TreeSnapshot::take(mac.root());

    struct Case {
        QString name;
        QStringList arguments;
        QString home; ///< HOME for the run; empty with `unset` for none
        bool unset = false;
        QString inError;
    };
    const QStringList removeAgent {u"remove"_s, u"--yes"_s, agent};
    const QStringList checkAgent {u"check"_s, agent};
    const QString root = mac.root();
    // The first four cases pass `--home` while HOME is proper, so the option alone causes the
    // refusal. The last four leave the option out, so HOME decides.
    const Case cases[] = {
        {u"home is the system root"_s, QStringList {u"--root"_s, root, u"--home"_s, root} + checkAgent, mac.home(),
            false, u"it is the system root"_s},
        {u"home is the root through a link"_s,
            QStringList {u"--root"_s, root, u"--home"_s, linkedRootHome} + checkAgent, mac.home(), false,
            u"it is the system root"_s},
        {u"home is /"_s, QStringList {u"--root"_s, root, u"--home"_s, u"/"_s} + checkAgent, mac.home(), false,
            u"it is the root folder /"_s},
        {u"home's Library is the system Library"_s,
            QStringList {u"--root"_s, root, u"--home"_s, linkedLibraryHome} + removeAgent, mac.home(), false,
            u"its Library is the system Library"_s},
        {u"HOME is /"_s, QStringList {u"--root"_s, root} + checkAgent, u"/"_s, false, u"it is the root folder /"_s},
        {u"HOME is empty"_s, QStringList {u"--root"_s, root} + checkAgent, QString(), false,
            u"the home folder is unknown"_s},
        {u"HOME is unset"_s, QStringList {u"--root"_s, root} + checkAgent, QString(), true,
            u"the home folder is unknown"_s},
        {u"HOME is the root"_s, QStringList {u"--root"_s, root} + removeAgent, root, false, u"it is the system root"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CliRun run = runWithHome(c.arguments, c.home, c.unset);
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.inError)) << run.err.toStdString();
        // A refused home must not produce partial results on the standard output.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_EQ(TreeSnapshot::take(mac.root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());

    // The control case: the same agent with a proper home gives code 1 and a verdict on the item,
    // so the code 2 above comes from the home and not from the agent.
    const CliRun fine = runWithHome(QStringList {u"--root"_s, root} + checkAgent, mac.home(), false);
    EXPECT_EQ(fine.exitCode, 1) << "a proper home still runs, and refuses the system item";
    EXPECT_TRUE(fine.out.contains(u"outsideAllowedRoots"_s)) << fine.out.toStdString();
}

TEST(CliTrash, AnUnusableTrashFailsCleanlyAndMovesNothing)
{
    const CliHarness h;
    const TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // A regular file in this place keeps the Trash from having its info folder there.
    ASSERT_TRUE(SampleFiles::writeFile(trash.trashFolder() + u"/info"_s, "a file where the info folder goes"));
    const auto before = TreeSnapshot::take(h.mac().root());

    const CliRun run = h.run({u"remove"_s, u"--yes"_s, u"--json"_s, u"Example"_s});

    // The code is 1 and not 2, and the JSON report still comes out, with the reason listed under
    // the app's path.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QJsonObject report = run.json()[u"report"_s].toObject();
    EXPECT_TRUE(report[u"trashed"_s].toArray().isEmpty());
    const QString reason = report[u"failed"_s][h.example].toString();
    EXPECT_TRUE(reason.contains(u"The Trash folder "_s + trash.trashFolder() + u"/info cannot be used"_s))
        << reason.toStdString();
    // Once the bundle cannot be moved, its leftovers are skipped, not tried one by one.
    EXPECT_EQ(report[u"skipped"_s][h.exampleCache].toString(), u"appNotRemoved"_s);
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
}
