/*
 * Covers what a script relies on when it calls the program: how options are read, usage errors,
 * leaving items out, the question before a removal, and output that keeps to the given paths. The
 * tests run the program on a sample Mac and compare exit codes, text and JSON. Those that really
 * move files set up a TrashSandbox first, and snapshots of the tree show that refused or declined
 * commands changed nothing. Sizes are checked against the application's own model, loaded over the
 * same sample.
 */
#include "CliHarness.h"
#include "CoroTest.h"
#include "Platform/PluvoEnvironment.h"
#include "SampleFiles.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QFileInfo>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the plan, so comparing two results also compares the order in which items are
// listed.
QStringList planPaths(const CliRun &run)
{
    QStringList paths;
    for (const QJsonValue &item : run.json()[u"plan"_s][u"items"_s].toArray())
        paths.append(item[u"path"_s].toString());
    return paths;
}

// The list's apps by path: two apps of one name come in either order. Whether an app runs is left
// out: it is read from the process table, which tests running beside this one share, and their
// sample Macs have apps of the same identifiers.
QMap<QString, QJsonObject> byPath(const CliRun &run)
{
    QMap<QString, QJsonObject> apps;
    for (const QJsonValue &app : run.json()[u"apps"_s].toArray()) {
        QJsonObject object = app.toObject();
        object.remove(u"isRunning"_s);
        apps.insert(app[u"path"_s].toString(), object);
    }
    return apps;
}

TEST(CliScripting, OptionsMayStandBeforeOrAfterTheCommandAndTakeTheirValueAfterAnEqualsSign)
{
    const CliHarness h;
    const QString root = h.mac().root();
    const QString home = h.mac().home();
    // Uses runPlain because run passes the root and home itself, and giving them again is a usage
    // error.
    const CliRun before = CliHarness::runPlain({u"--root"_s, root, u"--home"_s, home, u"list"_s, u"--json"_s});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    ASSERT_EQ(byPath(before).size(), 5);
    // The first form puts the options after the command. The second puts some on each side and
    // joins the values with an equals sign.
    for (const QStringList &arguments : {
             QStringList {u"list"_s, u"--json"_s, u"--root"_s, root, u"--home"_s, home},
             QStringList {u"--json"_s, u"--root="_s + root, u"list"_s, u"--home="_s + home},
         }) {
        const CliRun after = CliHarness::runPlain(arguments);
        EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
        EXPECT_EQ(byPath(after), byPath(before)) << arguments.join(u' ').toStdString();
    }

    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const CliRun shortYes = h.run({u"remove"_s, u"Other"_s, u"-y"_s});
    EXPECT_EQ(shortYes.exitCode, 0) << shortYes.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(h.other));
}

TEST(CliScripting, AUsageErrorSaysWhyAndPrintsTheUsage)
{
    const CliHarness h;
    // The two short options fail for different reasons: -x is unknown to the program, while -y is
    // known but belongs to another command. An option with a joined value is reported by its name
    // alone, so --exclude=x is named as --exclude. One --root is enough for the case of giving it
    // twice, since the harness adds the other.
    const struct {
        QStringList arguments;
        QString why;
    } cases[] = {
        {{u"list"_s, u"--json=yes"_s}, u"this option takes no value: --json"_s},
        {{u"list"_s, u"--root"_s}, u"a value is needed after --root"_s},
        {{u"scan"_s, u"-x"_s, u"Example"_s}, u"unknown option: -x"_s},
        {{u"scan"_s, u"-y"_s, u"Example"_s}, u"not an option of this command: -y"_s},
        {{u"check"_s, u"--exclude=x"_s, u"/tmp"_s}, u"not an option of this command: --exclude"_s},
        {{u"list"_s, u"--root="_s + h.mac().root()}, u"given twice: --root"_s},
        {{u"remove"_s, u"--exclude="_s, u"Example"_s}, u"an empty value given to --exclude"_s},
        {{u"frobnicate"_s}, u"unknown command: frobnicate"_s},
        {{u"list"_s, u"Example"_s}, u"unexpected argument: Example"_s},
    };
    for (const auto &[arguments, why] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliRun run = h.run(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty());
        const QStringList lines = run.err.split(u'\n');
        // The reason must be the whole first line and the usage must start on the second; out
        // stays empty, so a script that reads it gets no stray text.
        EXPECT_EQ(lines.first(), u"pluvo-cli: "_s + why);
        EXPECT_TRUE(lines.value(1).startsWith(u"usage: pluvo-cli"_s)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"  remove "_s));
    }
    // Help that was asked for is a success: it goes to out with status 0, unlike the same usage
    // text after an error.
    const CliRun help = h.run({u"remove"_s, u"--exclude"_s, u"x"_s, u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(u"usage: pluvo-cli"_s));
    const CliRun operand = h.run({u"check"_s, u"--json"_s, u"--"_s, u"--help"_s});
    EXPECT_EQ(operand.json()[u"checks"_s][0][u"path"_s].toString(), u"--help"_s) << "after -- it is a path";
}

TEST(CliScripting, RemoveLeavesOutWhatItIsTold)
{
    const CliHarness h;
    // The sample has no container for this app, so one is written to give --no-containers
    // something to leave out.
    const QString container = h.mac().userFolder(u"Containers"_s, u"com.example.app"_s, 4096);
    const QString library = h.mac().userLibrary();
    const QString support = library + u"/Application Support/Example"_s;
    const QString preferences = library + u"/Preferences/com.example.app.plist"_s;
    const QString linkedLibrary = h.tempPath() + u"/linked-library"_s;
    ASSERT_TRUE(SampleFiles::makeSymlink(linkedLibrary, library));

    // The order is that of the plan: the bundle, then the leftovers, with the container last. The
    // expected lists below keep this order and only drop entries.
    const QStringList everything {h.example, support, h.exampleCache, preferences, container};
    EXPECT_EQ(planPaths(h.run({u"remove"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s})), everything);
    // An excluded path need not be spelled as in the plan: a trailing slash or a way through a
    // link still names the same item. Leaving out the bundle keeps its leftovers in the plan. The
    // shared item is not planned anyway, but it was found for the app, so naming it is no error
    // and changes nothing.
    const struct {
        const char *name;
        QStringList options;
        QStringList planned;
    } cases[] = {
        {"name matches", {u"--no-name-matches"_s}, {h.example, h.exampleCache, preferences, container}},
        {"containers", {u"--no-containers"_s}, {h.example, support, h.exampleCache, preferences}},
        {"paths, one through a link and with a trailing slash",
            {u"--exclude"_s, h.exampleCache + u'/',
                u"--exclude="_s + linkedLibrary + u"/Preferences/com.example.app.plist"_s},
            {h.example, support, container}},
        {"the bundle", {u"--exclude"_s, h.example}, {support, h.exampleCache, preferences, container}},
        {"a shared item, which is never moved",
            {u"--exclude"_s, h.mac().userLibrary(u"Group Containers"_s) + u"/TEAMID123X.com.example.shared"_s},
            everything},
    };
    for (const auto &[name, options, planned] : cases) {
        SCOPED_TRACE(name);
        const CliRun run
            = h.run(QStringList {u"remove"_s, u"--dry-run"_s, u"--json"_s} + options + QStringList {u"Example"_s});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(planPaths(run), planned);
    }

    const auto before = TreeSnapshot::take(h.mac().root());
    // One letter too many makes the path match nothing. The command must then stop with status 2
    // in spite of --yes, or the cache the user meant to keep would be moved.
    const CliRun typo = h.run({u"remove"_s, u"--yes"_s, u"--exclude"_s, h.exampleCache + u"x"_s, u"Example"_s});
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_EQ(typo.err, u"pluvo-cli: --exclude names nothing found for these apps: "_s + h.exampleCache + u"x\n"_s);
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);

    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const CliRun run = h.run(
        {u"remove"_s, u"--yes"_s, u"--json"_s, u"--no-name-matches"_s, u"--exclude"_s, h.exampleCache, u"Example"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // These keys come in another order than the plan: the container stands before the preferences
    // here and after them in the plan.
    EXPECT_EQ(QStringList(trash.trashed().keys()), (QStringList {h.example, container, preferences}));
    EXPECT_TRUE(QFileInfo::exists(support) && QFileInfo::exists(h.exampleCache));
}

TEST(CliScripting, AnswersAtThePromptDecideAndDecliningExitsWith1)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const auto before = TreeSnapshot::take(h.mac().root());

    // Only a clear yes counts. An empty line takes the default, which is no, and an answer that
    // merely begins with yes is declined too.
    for (const QByteArray &answer : {QByteArray("n\n"), QByteArray("\n"), QByteArray("yes please\n")}) {
        SCOPED_TRACE(answer.toStdString());
        const CliRun declined = h.runOnTerminal({u"remove"_s, u"--json"_s, u"Example"_s}, answer);
        EXPECT_EQ(declined.exitCode, 1) << declined.err.toStdString();
        // The question goes to err, so out still holds nothing but the JSON document.
        EXPECT_TRUE(declined.err.contains(u"Move to Trash? [y/N]"_s)) << declined.err.toStdString();
        EXPECT_TRUE(declined.err.contains(u"cancelled; nothing was moved"_s));
        // Declining still prints the plan, with a null report to show that nothing was carried
        // out.
        EXPECT_EQ(planPaths(declined).size(), 4);
        EXPECT_TRUE(declined.json()[u"report"_s].isNull());
        EXPECT_TRUE(declined.json().contains(u"report"_s));
    }
    const CliRun inWords = h.runOnTerminal({u"remove"_s, u"Example"_s}, "no\n");
    EXPECT_EQ(inWords.exitCode, 1);
    EXPECT_TRUE(inWords.out.startsWith(u"1 app, 4 items, "_s)) << "the plan is shown before the question";
    // Compared after all four declined runs and before the accepted one, which changes the tree.
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());

    // A capital Y is accepted as well, and the report then lists the same number of items as the
    // declined plans.
    const CliRun accepted = h.runOnTerminal({u"remove"_s, u"--json"_s, u"Example"_s}, "Y\n");
    EXPECT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_EQ(accepted.json()[u"report"_s][u"trashed"_s].toArray().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(h.example));
}

TEST(CliScripting, CheckEchoesEachPathAsGiven)
{
    const CliHarness h;
    // The path goes up and down again, doubles a slash and ends in one. Tidied, it is the path of
    // the example cache: that form is expected in checkedPath, while path keeps the text as typed
    // so a script can match results to its arguments.
    const QString untidy = h.mac().userLibrary(u"Caches"_s) + u"/../Caches//com.example.app/"_s;
    const CliRun run = h.run({u"check"_s, u"--json"_s, untidy, h.example});
    const QJsonArray checks = run.json()[u"checks"_s].toArray();
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0][u"path"_s].toString(), untidy);
    EXPECT_EQ(checks[0][u"checkedPath"_s].toString(), h.exampleCache);
    EXPECT_EQ(checks[0][u"result"_s].toString(), u"ok"_s);
    EXPECT_EQ(checks[1][u"path"_s].toString(), h.example);
    EXPECT_TRUE(h.run({u"check"_s, untidy}).out.contains(u"allowed  "_s + untidy));
}

TEST(CliScripting, ListWithSizesGivesWhatEachAppTakesWithItsLeftovers)
{
    const CliHarness h;
    // The model reads the same root and home as the command, so its totals serve as the expected
    // sizes.
    const auto model = PluvoEnvironment::makeModel({.root = h.mac().systemRoot(), .home = h.mac().home()}, true);
    await(model->load());
    QMap<QString, qint64> expected;
    // The identifiers are copied out first, so no loop runs over the model's rows while prepare is
    // at work.
    QStringList ids;
    for (const AppRow &row : model->rows())
        ids.append(row.id());
    for (const QString &id : ids)
        await(model->prepare(id));
    // The totals are read only once every row has been prepared.
    for (const AppRow &row : model->rows())
        expected.insert(row.id(), row.totalBytes());

    const CliRun run = h.run({u"list"_s, u"--sizes"_s, u"--json"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray apps = run.json()[u"apps"_s].toArray();
    ASSERT_EQ(apps.size(), expected.size());
    for (const QJsonValue &app : apps) {
        const QString path = app[u"path"_s].toString();
        // The rows' identifiers are looked up by bundle path here. A path the model does not know
        // would give 0 and so fail for an app that takes up space.
        EXPECT_EQ(app[u"bytes"_s].toInteger(), expected.value(path)) << path.toStdString();
        // The total includes the bundle itself, so it can equal the bundle's size when there are
        // no leftovers but cannot be smaller.
        EXPECT_GE(app[u"bytes"_s].toInteger(), app[u"bundleBytes"_s].toInteger());
    }
    const QString example = h.run({u"list"_s, u"--sizes"_s}).out.split(u'\n').first();
    EXPECT_TRUE(example.startsWith(u"Example"_s));
    EXPECT_TRUE(example.contains(u" kB "_s)) << example.toStdString();
    EXPECT_TRUE(example.contains(u"Used 6 months ago"_s));
}

} // namespace
