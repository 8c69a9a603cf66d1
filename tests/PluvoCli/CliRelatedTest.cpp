/*
 * Checks the items that are only probably related to an app: scan has to offer them in a group of
 * their own, and remove may plan them only when given --related. RelatedTree plants a set of
 * cases, each with a path and the app, rule and key expected for it. The first test turns the JSON
 * of a scan and of two dry-run removals into maps keyed by path and compares them with those
 * cases. The second reads the plain text output and checks the order of its lines.
 */
#include "CliHarness.h"
#include "RelatedTree.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An offered item reduced to what the cases predict. A default-constructed value, with three empty
// strings, stands for a path that was not offered, because that is what QMap::value() returns for
// a missing key.
struct Related {
    QString app;
    QString rule;
    QString key;

    friend bool operator==(const Related &, const Related &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Related. Without it a failed comparison would not show the three strings in this readable form.
void PrintTo(const Related &related, std::ostream *out)
{
    *out << related.app.toStdString() << " " << related.rule.toStdString() << " " << related.key.toStdString();
}

// The app is passed in because the two outputs name it differently: scan nests items under their
// app, while a plan gives each item the path of its app.
Related relatedOf(const QString &app, const QJsonValue &item)
{
    return {app, item[u"reason"_s][u"rule"_s].toString(), item[u"reason"_s][u"key"_s].toString()};
}

} // namespace

TEST(CliRelated, ScanListsRelatedItemsApartAndRemovePlansThemOnlyWhenAsked)
{
    const CliHarness h;
    const RelatedTree tree = RelatedTree::write(h.mac());
    QStringList names;
    for (const QString &bundle : tree.bundles)
        names.append(bundle);

    const CliRun scan = h.run(QStringList {u"scan"_s, u"--json"_s, u"--sizes"_s} + names);
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    QMap<QString, Related> related;
    QSet<QString> items;
    for (const QJsonValue &each : scan.json()[u"scans"_s].toArray()) {
        const QString app = each[u"app"_s][u"name"_s].toString();
        for (const QJsonValue &item : each[u"related"_s].toArray()) {
            // A missing or null size is not a double, so this fails if the size was left out.
            EXPECT_TRUE(item[u"bytes"_s].isDouble()) << "sized with --sizes";
            related.insert(item[u"path"_s].toString(), relatedOf(app, item));
        }
        // Ordinary items of all apps go into one set, so a related path must not turn up under any
        // app, not just under its own.
        for (const QJsonValue &item : each[u"items"_s].toArray())
            items.insert(item[u"path"_s].toString());
    }
    for (const RelatedCase &expected : tree.cases) {
        SCOPED_TRACE(expected.what);
        // An empty app marks a case that looks related but must be offered to nobody.
        if (expected.app.isEmpty()) {
            EXPECT_FALSE(related.contains(expected.path));
        } else {
            EXPECT_EQ(related.value(expected.path), (Related {expected.app, expected.rule, expected.key}));
            EXPECT_FALSE(items.contains(expected.path)) << "never among the items the fixed rules find";
        }
    }

    QMap<QString, Related> expected;
    for (const RelatedCase &one : tree.cases) {
        if (!one.app.isEmpty())
            expected.insert(one.path, {one.app, one.rule, one.key});
    }
    // The loop above proves that each expected path is there with the right reason; equal sizes
    // then leave no room for an extra one.
    EXPECT_EQ(related.size(), expected.size()) << "nothing beyond the cases is offered";

    // Without --related nothing of that group is planned; with it, exactly what the scan offered,
    // each item with the app it was offered to, whatever the other apps planned beside it.
    const CliRun plain = h.run(QStringList {u"remove"_s, u"--dry-run"_s, u"--json"_s} + names);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    for (const QJsonValue &item : plain.json()[u"plan"_s][u"items"_s].toArray())
        EXPECT_NE(item[u"kind"_s].toString(), u"related"_s) << item[u"path"_s].toString().toStdString();

    const CliRun asked = h.run(QStringList {u"remove"_s, u"--related"_s, u"--dry-run"_s, u"--json"_s} + names);
    ASSERT_EQ(asked.exitCode, 0) << asked.err.toStdString();
    // Translates the bundle path that a plan gives into the app name that the cases use.
    QMap<QString, QString> nameOf;
    for (const QJsonValue &each : scan.json()[u"scans"_s].toArray())
        nameOf.insert(each[u"app"_s][u"path"_s].toString(), each[u"app"_s][u"name"_s].toString());
    QMap<QString, Related> planned;
    for (const QJsonValue &item : asked.json()[u"plan"_s][u"items"_s].toArray()) {
        if (item[u"kind"_s].toString() == u"related")
            planned.insert(item[u"path"_s].toString(), relatedOf(nameOf.value(item[u"app"_s].toString()), item));
    }
    for (const RelatedCase &one : tree.cases) {
        SCOPED_TRACE(one.what);
        // For a case that must not be offered, both lookups miss and give the same empty value, so
        // one comparison covers both kinds of case.
        EXPECT_EQ(planned.value(one.path), expected.value(one.path));
    }
    EXPECT_EQ(planned.size(), expected.size()) << "nothing beyond the cases is planned";
    // The ordinary items must be neither lost nor counted twice: if the plain plan had 10 paths
    // and 4 related ones were expected, this plan would need 14.
    EXPECT_EQ(asked.json()[u"plan"_s][u"pathCount"_s].toInt(),
        plain.json()[u"plan"_s][u"pathCount"_s].toInt() + expected.size());
}

TEST(CliRelated, HumanScanListsTheRelatedGroupLastWithEachReason)
{
    const CliHarness h;
    RelatedTree::write(h.mac());
    // An exact match for the app's identifier, so that there is an ordinary item to find above the
    // related group.
    h.mac().userFolder(u"Caches"_s, u"com.maker.app"_s);
    const CliRun scan = h.run({u"scan"_s, u"App Name"_s});
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    const QStringList lines = scan.out.split(u'\n');
    // Gives the index of the first line containing the text, or lines.size() if there is none.
    // That is why the assertion below, comparing with the size, is a test of presence.
    const auto lineOf = [&](const QString &text) {
        return std::find_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.contains(text); })
            - lines.cbegin();
    };
    const qsizetype group = lineOf(u"Probably related"_s);
    ASSERT_LT(group, lines.size()) << scan.out.toStdString();
    // The launcher's path contains this text too, but only the first match counts. If the app's
    // own line were missing, the launcher's line under the heading would be found and the check
    // would fail.
    EXPECT_LT(lineOf(u"Caches/com.maker.app"_s), group) << "the app's own items come first";
    const qsizetype launcher = lineOf(u"Caches/com.maker.app-launcher"_s);
    EXPECT_GT(launcher, group);
    // A launcher line that was not found would have passed the check above, its index being
    // lines.size(); value() then gives an empty string and this check fails.
    EXPECT_TRUE(lines.value(launcher).contains(u"Begins with the app's identifier: com.maker.app"_s))
        << scan.out.toStdString();
}
