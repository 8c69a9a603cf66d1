// The whole JSON document of each command, field by field: these shapes are what scripts read,
// and the README describes each of them.
#include "CliHarness.h"
#include "ConfigHome.h"
#include "TrashSandbox.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Type = QJsonValue::Type;
/// Field name → the JSON types its value may have.
using Shape = QMap<QString, QList<Type>>;

// Named type lists keep the shapes below short. Each value must have one of the listed types, so
// the "OrNull" lists mark fields that are printed as null instead of being left out.
const QList<Type> string {Type::String};
const QList<Type> stringOrNull {Type::String, Type::Null};
// Qt reports every JSON number as Double, whole ones included, so counts and byte sizes use this
// as well.
const QList<Type> number {Type::Double};
const QList<Type> boolean {Type::Bool};
const QList<Type> array {Type::Array};
const QList<Type> object {Type::Object};
const QList<Type> objectOrNull {Type::Object, Type::Null};

// The rule that matched and the key it matched on; scans, plans and orphan groups all carry this
// same object.
const Shape reasonShape {{u"rule"_s, string}, {u"key"_s, string}};

// How an app is identified, shared by list, which adds fields to it, and by scan, which prints it
// as it is.
const Shape identityShape {{u"path"_s, string}, {u"bundleID"_s, string}, {u"name"_s, string},
    {u"teamID"_s, stringOrNull}, {u"appGroups"_s, array}, {u"nestedBundleIDs"_s, array}};

// Takes the base by value, so the shared constants stay untouched. A field that is in both maps
// gets its types from `more`.
Shape plus(Shape shape, const Shape &more)
{
    shape.insert(more);
    return shape;
}

// Checks that an object has exactly the fields of the shape, neither more nor fewer, each with an
// allowed type. It does not look inside nested objects or arrays; callers check those with calls
// of their own. The ASSERT leaves only this helper, so the calling test goes on after a failure.
void expectShape(const QJsonValue &value, const Shape &shape, const char *what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(value.isObject()) << value.type();
    const QJsonObject object = value.toObject();
    // Both key lists come out sorted, so the order in which a shape is written does not matter,
    // and a new field in the output fails here until the shape gains it.
    EXPECT_EQ(object.keys(), QStringList(shape.keys()));
    // A missing field reads as undefined, which no shape allows.
    for (auto it = shape.cbegin(); it != shape.cend(); ++it)
        EXPECT_TRUE(it.value().contains(object[it.key()].type())) << it.key().toStdString();
}

// Looks at the elements only. A value that is no array, or an empty one, passes without a check,
// so callers first test the field's type with expectShape.
void expectStrings(const QJsonValue &array, const char *what)
{
    for (const QJsonValue &value : array.toArray())
        EXPECT_TRUE(value.isString()) << what;
}

TEST(CliJsonShape, List)
{
    const CliHarness h;
    // Four fields that only list adds to the identity.
    const Shape app = plus(identityShape,
        {{u"lastUsed"_s, stringOrNull}, {u"isRunning"_s, boolean}, {u"isActiveInBackground"_s, boolean},
            {u"isProtected"_s, boolean}});
    // With --sizes each app gains two numbers; without it they must be absent, not null or zero,
    // because expectShape rejects unknown keys.
    for (const bool sizes : {false, true}) {
        SCOPED_TRACE(sizes ? "--sizes" : "no sizes");
        const CliRun run
            = h.run(sizes ? QStringList {u"list"_s, u"--sizes"_s, u"--json"_s} : QStringList {u"list"_s, u"--json"_s});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.json().keys(), (QStringList {u"apps"_s, u"unreadable"_s}));
        EXPECT_TRUE(run.json()[u"unreadable"_s].isArray());
        const QJsonArray apps = run.json()[u"apps"_s].toArray();
        // The exact count also keeps the loop below from passing on an empty list.
        ASSERT_EQ(apps.size(), 5);
        for (const QJsonValue &each : apps) {
            expectShape(each, sizes ? plus(app, {{u"bytes"_s, number}, {u"bundleBytes"_s, number}}) : app, "app");
            expectStrings(each[u"appGroups"_s], "appGroups");
            expectStrings(each[u"nestedBundleIDs"_s], "nestedBundleIDs");
        }
    }
}

TEST(CliJsonShape, Scan)
{
    const CliHarness h;
    const CliRun run = h.run({u"scan"_s, u"--sizes"_s, u"--json"_s, u"Example"_s, u"Other"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json().keys(), QStringList {u"scans"_s});
    const QJsonArray scans = run.json()[u"scans"_s].toArray();
    ASSERT_EQ(scans.size(), 2);
    // Items carry a kind, related entries do not; sizes appear in both because this run asks for
    // them.
    const Shape item {{u"path"_s, string}, {u"kind"_s, string}, {u"reason"_s, object}, {u"bytes"_s, number}};
    // Filled across both scans, so the final comparison also pins the order of the apps and of the
    // items within each.
    QStringList kinds;
    const Shape related {{u"path"_s, string}, {u"reason"_s, object}, {u"bytes"_s, number}};
    for (const QJsonValue &scan : scans) {
        expectShape(scan,
            {{u"app"_s, object}, {u"items"_s, array}, {u"skippedForPermission"_s, boolean}, {u"bundleBytes"_s, number},
                {u"related"_s, array}, {u"excluded"_s, array}},
            "scan");
        for (const QJsonValue &each : scan[u"related"_s].toArray()) {
            expectShape(each, related, "related");
            expectShape(each[u"reason"_s], reasonShape, "reason");
        }
        expectShape(scan[u"app"_s], identityShape, "app");
        for (const QJsonValue &each : scan[u"items"_s].toArray()) {
            const QString kind = each[u"kind"_s].toString();
            kinds.append(kind);
            // Only a shared item names who it is shared with; on any other kind the extra field is
            // an error.
            expectShape(each, kind == u"shared"_s ? plus(item, {{u"sharedWith"_s, string}}) : item, "item");
            expectShape(each[u"reason"_s], reasonShape, "reason");
        }
    }
    // "shared" appears twice because Example and Other have a group container in common, and each
    // scan lists it.
    EXPECT_EQ(kinds,
        (QStringList {u"nameMatch"_s, u"exact"_s, u"exact"_s, u"shared"_s, u"systemArea"_s, u"exact"_s, u"shared"_s}));
}

TEST(CliJsonShape, Remove)
{
    const CliHarness h;
    // Must stand before the real removal further down, which moves items to the Trash.
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // A plan has the same shape in a dry run and in a real one; only the report beside it differs.
    const Shape plan {{u"apps"_s, array}, {u"pathCount"_s, number}, {u"bytes"_s, number}, {u"items"_s, array}};
    const Shape item {{u"path"_s, string}, {u"app"_s, string}, {u"kind"_s, string}, {u"reason"_s, objectOrNull},
        {u"bytes"_s, number}};

    const CliRun dryRun = h.run({u"remove"_s, u"--dry-run"_s, u"--json"_s, u"Example"_s});
    ASSERT_EQ(dryRun.exitCode, 0) << dryRun.err.toStdString();
    EXPECT_EQ(dryRun.json().keys(), (QStringList {u"plan"_s, u"report"_s}));
    // The key is present even when nothing was done, so a script can test it for null.
    EXPECT_TRUE(dryRun.json()[u"report"_s].isNull());
    expectShape(dryRun.json()[u"plan"_s], plan, "plan");
    expectStrings(dryRun.json()[u"plan"_s][u"apps"_s], "apps");
    QStringList kinds;
    for (const QJsonValue &each : dryRun.json()[u"plan"_s][u"items"_s].toArray()) {
        expectShape(each, item, "item");
        kinds.append(each[u"kind"_s].toString());
        // The app bundle is in the plan because the user named it, so it has no matching rule to
        // give; every leftover must have one.
        if (each[u"kind"_s].toString() == u"app"_s)
            EXPECT_TRUE(each[u"reason"_s].isNull());
        else
            expectShape(each[u"reason"_s], reasonShape, "reason");
    }
    // Against the kinds found by the scan, the shared and system-area items are missing: remove
    // does not plan them for Example alone.
    EXPECT_EQ(kinds, (QStringList {u"app"_s, u"nameMatch"_s, u"exact"_s, u"exact"_s}));

    // Both apps go in one run, which is why the report must name two removed apps.
    const CliRun done = h.run({u"remove"_s, u"--yes"_s, u"--json"_s, u"Example"_s, u"Other"_s});
    ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(done.json().keys(), (QStringList {u"plan"_s, u"report"_s}));
    expectShape(done.json()[u"plan"_s], plan, "plan");
    const QJsonValue report = done.json()[u"report"_s];
    // Trashed paths are a plain array, while failed, skipped and leftBehind are objects, to be
    // read by key.
    expectShape(report,
        {{u"trashed"_s, array}, {u"failed"_s, object}, {u"skipped"_s, object}, {u"removedApps"_s, array},
            {u"endedHelpers"_s, array}, {u"stoppedJobs"_s, array}, {u"leftBehind"_s, object}},
        "report");
    expectStrings(report[u"trashed"_s], "trashed");
    expectStrings(report[u"removedApps"_s], "removedApps");
    EXPECT_EQ(report[u"removedApps"_s].toArray().size(), 2);
    // Example shares a group container with Other and has an item in the system Library.
    const QJsonObject leftBehind = report[u"leftBehind"_s].toObject();
    EXPECT_FALSE(leftBehind.isEmpty());
    QStringList reasons;
    // Iterating a JSON object yields its values, here one array of left items per key.
    for (const QJsonValue &items : leftBehind) {
        for (const QJsonValue &each : items.toArray()) {
            const bool shared = each[u"reason"_s].toString() == u"shared"_s;
            // `next` is always a string, so every item left behind comes with something for the
            // user to do.
            const Shape line {{u"path"_s, string}, {u"reason"_s, string}, {u"next"_s, string}};
            expectShape(each, shared ? plus(line, {{u"sharedWith"_s, string}}) : line, "leftBehind");
            reasons.append(each[u"reason"_s].toString());
        }
    }
    EXPECT_TRUE(reasons.contains(u"needsAdministrator"_s)) << reasons.join(u' ').toStdString();
}

TEST(CliJsonShape, Check)
{
    const CliHarness h;
    const CliRun run = h.run({u"check"_s, u"--json"_s, h.exampleCache, h.mac().userLibrary(u"Caches"_s)});
    // These two paths together give exit code 1, yet the document is complete, with an entry for
    // each path asked about.
    ASSERT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.json().keys(), QStringList {u"checks"_s});
    const QJsonArray checks = run.json()[u"checks"_s].toArray();
    ASSERT_EQ(checks.size(), 2);
    for (const QJsonValue &check : checks)
        expectShape(check, {{u"path"_s, string}, {u"checkedPath"_s, string}, {u"result"_s, string}}, "check");
}

TEST(CliJsonShape, Undo)
{
    const CliHarness h;
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    // One shape for an entry of the list and for the removal that undo reports. Both dates may be
    // null, as undoneAt may be for a removal not yet undone.
    const Shape removal {{u"journal"_s, string}, {u"removedAt"_s, stringOrNull}, {u"items"_s, number},
        {u"undone"_s, boolean}, {u"undoneAt"_s, stringOrNull}};
    // Makes the one removal that the rest of the test lists and then undoes.
    ASSERT_EQ(h.run({u"remove"_s, u"--yes"_s, u"Example"_s}).exitCode, 0);

    // Listing comes before the undo and must not change anything, since the plain undo after it
    // still has to find the removal.
    const CliRun listed = h.run({u"undo"_s, u"--list"_s, u"--json"_s});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.json().keys(), QStringList {u"removals"_s});
    ASSERT_EQ(listed.json()[u"removals"_s].toArray().size(), 1);
    expectShape(listed.json()[u"removals"_s][0], removal, "listed removal");

    const CliRun undone = h.run({u"undo"_s, u"--json"_s});
    ASSERT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    // Every outcome has its own field, whether or not this run fills it; detail may be null.
    expectShape(undone.json(),
        {{u"status"_s, string}, {u"removal"_s, objectOrNull}, {u"putBack"_s, array}, {u"notPutBack"_s, object},
            {u"failed"_s, object}, {u"refused"_s, object}, {u"placesOnly"_s, boolean}, {u"detail"_s, stringOrNull}},
        "undo");
    expectShape(undone.json()[u"removal"_s], removal, "removal");
    expectStrings(undone.json()[u"putBack"_s], "putBack");
}

TEST(CliJsonShape, ProtectedAndOrphans)
{
    const CliHarness h;
    // Protecting and excluding are remembered between runs, so the settings folder has to be set
    // up before the first command.
    const ConfigHome config(h.tempPath() + u"/config"_s);
    TrashSandbox trash(h.tempPath() + u"/trash"_s);
    ASSERT_EQ(h.run({u"protect"_s, u"Example"_s}).exitCode, 0);
    const CliRun listed = h.run({u"protected"_s, u"--json"_s});
    EXPECT_EQ(listed.json().keys(), QStringList {u"protected"_s});
    // Indexing an empty array gives an undefined value, which expectShape reports as no object, so
    // a missing entry fails without a separate size check.
    expectShape(listed.json()[u"protected"_s][0], {{u"bundleID"_s, string}, {u"apps"_s, array}}, "protected");
    expectShape(listed.json()[u"protected"_s][0][u"apps"_s][0], {{u"path"_s, string}, {u"name"_s, string}}, "app");

    ASSERT_EQ(h.run({u"exclude"_s, h.exampleCache}).exitCode, 0);
    const CliRun excluded = h.run({u"excluded"_s, u"--json"_s});
    EXPECT_EQ(excluded.json().keys(), QStringList {u"excluded"_s});
    expectShape(excluded.json()[u"excluded"_s][0], {{u"path"_s, string}, {u"exists"_s, boolean}}, "excluded");

    // The identifier belongs to no app of the sample, so this folder is what the orphans runs
    // find.
    h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 4096);
    const QStringList runs[] = {{u"orphans"_s, u"--json"_s}, {u"orphans"_s, u"--sizes"_s, u"--json"_s}};
    for (const QStringList &arguments : runs) {
        const bool sizes = arguments.contains(u"--sizes"_s);
        const CliRun run = h.run(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.json().keys(), QStringList {u"orphans"_s});
        const QJsonValue group = run.json()[u"orphans"_s][0];
        // --sizes adds bytes to the group here and to each of its items below; the excluded array
        // is there in both forms, even when nothing in the group is excluded.
        expectShape(group,
            sizes ? Shape {{u"identifier"_s, string}, {u"items"_s, array}, {u"excluded"_s, array}, {u"bytes"_s, number}}
                  : Shape {{u"identifier"_s, string}, {u"items"_s, array}, {u"excluded"_s, array}},
            "group");
        const Shape item {{u"path"_s, string}, {u"reason"_s, object}};
        expectShape(group[u"items"_s][0], sizes ? plus(item, {{u"bytes"_s, number}}) : item, "item");
        expectShape(group[u"items"_s][0][u"reason"_s], reasonShape, "reason");
    }
    const CliRun removed = h.run({u"orphans"_s, u"--remove"_s, u"--dry-run"_s, u"--json"_s, u"com.gone.editor"_s});
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    // The report may be null or an object, so this shape fits a dry run as well as a real one.
    expectShape(removed.json(), {{u"plan"_s, object}, {u"report"_s, objectOrNull}}, "orphans --remove");
    // Unlike the plan of remove, this one names identifiers in place of apps, and its items have
    // no kind.
    expectShape(removed.json()[u"plan"_s],
        {{u"identifiers"_s, array}, {u"pathCount"_s, number}, {u"bytes"_s, number}, {u"items"_s, array}}, "plan");
    expectShape(removed.json()[u"plan"_s][u"items"_s][0],
        {{u"path"_s, string}, {u"identifier"_s, string}, {u"reason"_s, object}, {u"bytes"_s, number}}, "plan item");
}

} // namespace
