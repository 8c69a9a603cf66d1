/*
 * Runs the command line tool against a sample Mac and checks its exit status, its output and its
 * effect on files. Each test builds its own harness and reads the answers as JSON or as words in
 * English and Korean. Tests that may move something add a sandboxed Trash, and snapshots of the
 * tree show whether anything changed that should not have. The statuses follow one pattern: 0 when
 * all went through, 1 when something was skipped or refused by a rule, 2 when the input or a
 * missing confirmation stopped the command.
 */
#include "CliHarness.h"
#include "CoroTest.h"
#include "Platform/PluvoEnvironment.h"
#include "RunningBundle.h"
#include "SampleApp.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An entry without a name gives an empty string instead of being dropped, so it still shows up as
// a difference in the comparison.
QStringList names(const QJsonArray &apps)
{
    QStringList result;
    for (const QJsonValue &app : apps)
        result.append(app[u"name"_s].toString());
    return result;
}

// A value that is not an array gives an empty list, so a missing field looks the same as an empty
// one.
QStringList strings(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    return result;
}

} // namespace

TEST(CliCommands, ListGivesTheInstalledAppsAsJsonAndInBothLanguages)
{
    const CliHarness h;

    const CliRun json = h.run({u"list"_s, u"--json"_s});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray apps = json.json()[u"apps"_s].toArray();
    // The names come out in alphabetical order. Twin appears twice because two bundles in
    // different folders share that name, which the bad input test uses as an ambiguous argument.
    EXPECT_EQ(names(apps), (QStringList {u"Example"_s, u"Other"_s, u"Runner"_s, u"Twin"_s, u"Twin"_s}));
    const QJsonObject example = apps[0].toObject();
    EXPECT_EQ(example[u"path"_s].toString(), h.example);
    EXPECT_EQ(example[u"bundleID"_s].toString(), u"com.example.app"_s);
    EXPECT_EQ(example[u"teamID"_s].toString(), u"TEAMID123X"_s);
    EXPECT_EQ(strings(example[u"appGroups"_s]), QStringList {u"TEAMID123X.com.example.shared"_s});
    EXPECT_EQ(strings(example[u"nestedBundleIDs"_s]), QStringList {u"com.example.app.helper"_s});
    // Only the form is checked: the text must parse as an ISO date.
    EXPECT_TRUE(QDateTime::fromString(example[u"lastUsed"_s].toString(), Qt::ISODate).isValid());
    // The default of true makes a missing or non-boolean field fail the check instead of passing
    // as false.
    EXPECT_FALSE(example[u"isRunning"_s].toBool(true));
    EXPECT_FALSE(example[u"isActiveInBackground"_s].toBool(true));
    // An app without a team has the field present and null. A missing field would be undefined,
    // which isNull does not accept.
    EXPECT_TRUE(apps[1][u"teamID"_s].isNull());
    EXPECT_TRUE(apps[2][u"lastUsed"_s].isNull());

    EXPECT_EQ(
        names(h.run({u"list"_s, u"--unused"_s, u"--json"_s}).json()[u"apps"_s].toArray()), QStringList {u"Example"_s});

    const CliRun english = h.run({u"list"_s, u"--unused"_s});
    EXPECT_TRUE(english.out.contains(u"Example"_s));
    EXPECT_TRUE(english.out.contains(u"Used 6 months ago"_s)) << english.out.toStdString();
    EXPECT_FALSE(english.out.contains(u"Other"_s));
    EXPECT_TRUE(h.run({u"list"_s}, u"ko"_s).out.contains(u"6개월 전 사용"_s));
}

TEST(CliCommands, ScanJsonIsTheModelsOwnPreparation)
{
    const CliHarness h;
    // The model is built over the same sample roots as the harness and prepared directly. Its
    // result is the yardstick for the command's JSON.
    const auto model = PluvoEnvironment::makeModel({.root = h.mac().systemRoot(), .home = h.mac().home()}, true);
    await(model->load());
    await(model->prepare(h.example));
    // The search result is dereferenced at once, so the model must have a row for the example app.
    const AppRow &row = *std::find_if(
        model->rows().cbegin(), model->rows().cend(), [&](const AppRow &r) { return r.id() == h.example; });

    // The app is named by its identifier here and by its display name further down; a scan accepts
    // either. Sizes must be asked for: the later scan without --sizes has no bundleBytes.
    const CliRun run = h.run({u"scan"_s, u"--json"_s, u"--sizes"_s, u"com.example.app"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray scans = run.json()[u"scans"_s].toArray();
    ASSERT_EQ(scans.size(), 1);
    const QJsonObject scan = scans[0].toObject();
    EXPECT_EQ(scan[u"app"_s][u"path"_s].toString(), h.example);
    EXPECT_FALSE(scan[u"skippedForPermission"_s].toBool(true));
    EXPECT_EQ(scan[u"bundleBytes"_s].toInteger(), row.bytes.value(h.example));

    const QJsonArray items = scan[u"items"_s].toArray();
    // The loop uses one index for both lists, so their lengths must agree before it starts. It
    // also means that the order of the items is compared.
    ASSERT_EQ(items.size(), row.scan->items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Leftover &expected = row.scan->items[i];
        EXPECT_EQ(items[i][u"path"_s].toString(), expected.url);
        EXPECT_EQ(items[i][u"bytes"_s].toInteger(), row.bytes.value(expected.url));
        const QString kind = items[i][u"kind"_s].toString();
        // Compared for every item, shared or not. A null or missing field reads as an empty
        // string.
        EXPECT_EQ(items[i][u"sharedWith"_s].toString(), expected.kind.sharedWith) << kind.toStdString();
        EXPECT_EQ(kind == u"shared"_s, expected.kind.kind == LeftoverKind::Case::shared);
    }
    // The kinds are also checked against a fixed list. The comparison with the model alone would
    // still pass if both sides changed together.
    QStringList kinds;
    for (const QJsonValue &item : items)
        kinds.append(item[u"kind"_s].toString());
    EXPECT_EQ(kinds, (QStringList {u"nameMatch"_s, u"exact"_s, u"exact"_s, u"shared"_s, u"systemArea"_s}));

    // Skipping the containers leaves four of the five items, and the result is marked as
    // incomplete through skippedForPermission.
    const QJsonObject withoutContainers
        = h.run({u"scan"_s, u"--json"_s, u"--no-containers"_s, u"Example"_s}).json()[u"scans"_s][0].toObject();
    EXPECT_TRUE(withoutContainers[u"skippedForPermission"_s].toBool());
    EXPECT_EQ(withoutContainers[u"items"_s].toArray().size(), 4);
    EXPECT_FALSE(withoutContainers.contains(u"bundleBytes"_s));
}

TEST(CliCommands, ScanInWordsGroupsItemsLikeTheDetailPane)
{
    const CliHarness h;
    // The app is given by its path here and by its name in lower case below, so names are matched
    // without regard to case.
    const CliRun english = h.run({u"scan"_s, h.example});
    EXPECT_EQ(english.exitCode, 0);
    for (const QString &text : {u"Files that go with it"_s, u"Folders with the same name"_s, u"Left in place"_s,
             u"Shared with Other"_s, u"Remove it yourself (needs an administrator)"_s})
        EXPECT_TRUE(english.out.contains(text)) << text.toStdString() << "\n" << english.out.toStdString();
    const CliRun korean = h.run({u"scan"_s, u"--no-containers"_s, u"example"_s}, u"ko"_s);
    EXPECT_TRUE(korean.out.contains(u"딸린 파일"_s));
    EXPECT_TRUE(korean.out.contains(u"일부 위치를 확인하지 못했습니다: --no-containers로 컨테이너를 건너뛰었습니다"_s));
}

TEST(CliCommands, RemoveWithYesMovesExactlyThePlanAndSkipsARunningApp)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // A real process started from Runner's own executable. It must be running while the command
    // works, or the skip checked below would have no cause.
    const RunningBundle running(h.runner + u"/Contents/MacOS/Runner"_s);
    ASSERT_TRUE(running.isRunning());
    const auto before = TreeSnapshot::take(h.mac().root());

    const CliRun run = h.run({u"remove"_s, u"--yes"_s, u"--json"_s, u"Example"_s, u"Runner"_s});

    EXPECT_EQ(run.exitCode, 1) << "a skipped path makes the run incomplete\n" << run.err.toStdString();
    const QJsonObject report = run.json()[u"report"_s].toObject();
    const QStringList trashed = strings(report[u"trashed"_s]);
    const QString library = h.mac().userLibrary();
    // The bundle comes first, followed by three of the five leftovers a scan finds. The shared one
    // and the one in a system area are left alone.
    EXPECT_EQ(trashed,
        (QStringList {h.example, library + u"/Application Support/Example"_s, library + u"/Caches/com.example.app"_s,
            library + u"/Preferences/com.example.app.plist"_s}));
    EXPECT_EQ(strings(report[u"removedApps"_s]), QStringList {h.example});
    // A running app keeps its leftovers too: the preferences file is skipped for the same reason
    // as the bundle.
    const QJsonObject skipped = report[u"skipped"_s].toObject();
    EXPECT_EQ(skipped[h.runner].toString(), u"appRunning"_s);
    EXPECT_EQ(skipped[library + u"/Preferences/com.example.runner.plist"_s].toString(), u"appRunning"_s);
    // The plan also counts what is later skipped: four paths for Example plus Runner's bundle and
    // preferences make 6.
    EXPECT_EQ(run.json()[u"plan"_s][u"pathCount"_s].toInt(), 6);

    const QMap<QString, QString> inTrash = trash.trashed();
    QStringList sortedTrashed = trashed;
    // The keys of a QMap come out sorted, so the reported paths are sorted before the two are
    // compared.
    sortedTrashed.sort();
    EXPECT_EQ(QStringList(inTrash.keys()), sortedTrashed);
    // Every difference between the two snapshots must be accounted for by an item in the Trash, so
    // a stray change elsewhere would be reported.
    EXPECT_EQ(TreeSnapshot::unexplained(before, TreeSnapshot::take(h.mac().root()), inTrash), QStringList {});
}

TEST(CliCommands, RemoveReportsInTheResultScreensWords)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);

    const CliRun keepApp = h.run({u"remove"_s, u"--yes"_s, u"--keep-app"_s, u"Example"_s});
    EXPECT_EQ(keepApp.exitCode, 0) << keepApp.err.toStdString();
    // The plan is printed first and the result on a later line, hence the newline in the second
    // check. Keeping the app leaves the three leftovers out of the four paths a full removal would
    // move.
    EXPECT_TRUE(keepApp.out.startsWith(u"1 app, 3 items, "_s)) << keepApp.out.toStdString();
    EXPECT_TRUE(keepApp.out.contains(u"\n3 items, "_s) && keepApp.out.contains(u" moved to the Trash."_s))
        << "with no app removed the result counts items";
    EXPECT_TRUE(QFileInfo::exists(h.example));

    // Uses an app the first command did not touch, so there is still something to remove.
    const CliRun korean = h.run({u"remove"_s, u"--yes"_s, u"Other"_s}, u"ko"_s);
    EXPECT_EQ(korean.exitCode, 0) << korean.err.toStdString();
    EXPECT_TRUE(korean.out.contains(u"앱 1개, "_s) && korean.out.contains(u"를 휴지통으로 보냈습니다."_s))
        << korean.out.toStdString();
    EXPECT_TRUE(korean.out.contains(u"휴지통을 비우면 공간이 확보됩니다."_s));
}

TEST(CliCommands, RemoveChangesNothingWithoutConfirmationOrOnADryRun)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    const auto before = TreeSnapshot::take(h.mac().root());

    // Without --yes the command would have to ask, and there is no terminal to ask on. The refusal
    // goes to standard error, and standard output stays empty even with --json.
    const CliRun refused = h.run({u"remove"_s, u"--json"_s, u"Example"_s});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(
        refused.err, u"pluvo-cli: nothing moved: without --yes, confirmation needs a terminal on standard input\n"_s);
    EXPECT_TRUE(refused.out.isEmpty());
    const CliRun dryRun = h.run({u"remove"_s, u"--dry-run"_s, u"Example"_s});
    EXPECT_EQ(dryRun.exitCode, 0);
    // Four items: the bundle and its three removable leftovers.
    EXPECT_TRUE(dryRun.out.startsWith(u"1 app, 4 items, "_s)) << dryRun.out.toStdString();
    // Moving the bundle ends its running helpers: the plan says so, and not when the app stays.
    const QString stops = u"Helper processes of these apps that are running end before the move"_s;
    EXPECT_TRUE(dryRun.out.contains(stops));
    EXPECT_FALSE(h.run({u"remove"_s, u"--dry-run"_s, u"--keep-app"_s, u"Example"_s}).out.contains(stops));
    // The JSON of a dry run has no report, since nothing was carried out.
    EXPECT_TRUE(h.run({u"remove"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s}).json()[u"report"_s].isNull());

    // One snapshot covers all the commands above, the refused one and the dry runs alike.
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
    EXPECT_TRUE(trash.trashed().isEmpty());
}

TEST(CliCommands, BadInputSaysWhyWithStatus2AndTouchesNothing)
{
    const CliHarness h;
    const auto before = TreeSnapshot::take(h.mac().root());
    // One bad command line, with a text its first error line must contain.
    struct Case {
        QStringList arguments;
        QString inError;
        bool usage; ///< a usage error, which the usage text follows
    };
    // The cases cover an unknown name, a name that two bundles share, a path that is not a bundle,
    // an option of another command and missing or empty arguments. In the last one a valid app
    // stands before the empty argument, and the whole command is still refused.
    const Case cases[] = {
        {{u"remove"_s, u"--yes"_s, u"Nonesuch"_s}, u"no such app: Nonesuch"_s, false},
        {{u"remove"_s, u"--yes"_s, u"Twin"_s}, u"/Applications/Twin.app"_s, false},
        {{u"scan"_s, u"twin"_s}, u"/Users/sample/Applications/Twin.app"_s, false},
        {{u"remove"_s, u"--yes"_s, h.exampleCache}, u"not an application bundle"_s, false},
        {{u"scan"_s, u"--yes"_s, u"Example"_s}, u"not an option of this command: --yes"_s, true},
        {{u"scan"_s}, u"nothing given to scan"_s, true},
        {{u"check"_s, QString()}, u"an empty argument given to check"_s, true},
        {{u"remove"_s, u"--yes"_s, h.example, QString()}, u"an empty argument given to remove"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliRun run = h.run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Empty parts are skipped, so the newline at the end does not count as a line. An error
        // that is not about usage must then be exactly one line.
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(lines.value(0).contains(c.inError)) << run.err.toStdString();
        if (c.usage)
            EXPECT_TRUE(lines.value(1).startsWith(u"usage: "_s)) << run.err.toStdString();
        else
            EXPECT_EQ(lines.size(), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Here the root is passed explicitly and names a folder that does not exist.
    const CliRun missingRoot = CliHarness::runPlain({u"--root"_s, h.tempPath() + u"/nowhere"_s, u"list"_s});
    EXPECT_EQ(missingRoot.exitCode, 2);
    EXPECT_TRUE(missingRoot.err.contains(u"no such folder"_s));
    EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
}

TEST(CliCommands, CheckNamesTheRuleThatRefuses)
{
    const CliHarness h;
    const QString caches = h.mac().userLibrary(u"Caches"_s);
    // Three paths, one for each verdict expected below: a leftover that may go, the Caches folder
    // itself, and a path in the system library. A single refusal is enough for status 1.
    const CliRun leftovers
        = h.run({u"check"_s, u"--json"_s, h.exampleCache, caches, h.mac().systemLibrary(u"LaunchDaemons/x.plist"_s)});
    EXPECT_EQ(leftovers.exitCode, 1);
    QStringList results;
    for (const QJsonValue &check : leftovers.json()[u"checks"_s].toArray())
        results.append(check[u"result"_s].toString());
    // The results come in the order of the arguments.
    EXPECT_EQ(results, (QStringList {u"ok"_s, u"isLocationItself"_s, u"outsideAllowedRoots"_s}));

    // With --app the paths are judged as bundles, so the example passes and an app of the system
    // is refused under a rule of its own.
    const CliRun apps
        = h.run({u"check"_s, u"--app"_s, u"--json"_s, h.example, h.mac().path(u"/System/Applications/Chess.app"_s)});
    EXPECT_EQ(apps.json()[u"checks"_s][1][u"result"_s].toString(), u"systemApp"_s);
    EXPECT_EQ(h.run({u"check"_s, u"--app"_s, h.example}).exitCode, 0);
    // The name of the rule stays untranslated inside the Korean sentence.
    EXPECT_TRUE(h.run({u"check"_s, caches}, u"ko"_s).out.contains(u"거절 (isLocationItself)"_s));
}
