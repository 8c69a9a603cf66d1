/*
 * Builds one app with leftovers that are each found in a different way, then checks the kind, rule
 * and key that scan and remove give for them. The sample writers return the paths they create, and
 * those paths key the table of expected results. The JSON items are turned into the same kind of
 * table, so the comparison does not depend on their order.
 */
#include "CliHarness.h"
#include "SampleApp.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Found {
    QString kind;
    QString rule;
    QString key;

    friend bool operator==(const Found &, const Found &) = default;
};

// GoogleTest finds this through the namespace of Found and uses it when a comparison fails; it has
// to stay in the same namespace as the type.
void PrintTo(const Found &found, std::ostream *out)
{
    *out << found.kind.toStdString() << " " << found.rule.toStdString() << " " << found.key.toStdString();
}

// Keyed by path, so if a path were listed twice the later entry would replace the earlier one.
QMap<QString, Found> found(const QJsonArray &items)
{
    QMap<QString, Found> result;
    for (const QJsonValue &item : items) {
        result.insert(item[u"path"_s].toString(),
            {item[u"kind"_s].toString(), item[u"reason"_s][u"rule"_s].toString(),
                item[u"reason"_s][u"key"_s].toString()});
    }
    return result;
}

// One app whose leftovers are found by every rule there is, one item per rule.
TEST(CliReasons, EachItemSaysWhichRuleFoundItAndOnWhatKey)
{
    const CliHarness h;
    const SampleMac &mac = h.mac();
    const QString bundle = mac.app(u"/Applications/Reasoned.app"_s)
                               .id(u"com.reasoned.app"_s)
                               .name(u"Reasoned"_s)
                               .team(u"REASON1234"_s)
                               .groups({u"group.com.reasoned.shared"_s})
                               .loginItem(u"Reasoned Helper"_s, u"com.reasoned.app.helper"_s)
                               .write();
    // The partner's identifier continues that of the first app. A folder named
    // com.reasoned.app.partner therefore fits both and must come out as shared, not as a leftover
    // of the first app alone.
    mac.app(u"/Applications/Partner.app"_s).id(u"com.reasoned.app.partner"_s).name(u"Partner"_s).write();
    const QString program = bundle + u"/Contents/MacOS/Reasoned"_s;

    // Filling the table also writes the files, so it has to stand before the scan. The two launchd
    // jobs have unrelated names: the agent is tied to the app by the program it starts, the daemon
    // by the identifier it names, and that link is the key. For name matches the key is spelled
    // after the app, not the folder: REASONED gives Reasoned, and reasoned-Updater gives
    // Reasoned-updater.
    const QMap<QString, Found> expected {
        {mac.userFolder(u"Caches"_s, u"com.reasoned.app"_s),
            {u"exact"_s, u"bundleIdentifier"_s, u"com.reasoned.app"_s}},
        {mac.userFile(u"Preferences"_s, u"com.reasoned.app.helper.plist"_s),
            {u"exact"_s, u"nestedBundleIdentifier"_s, u"com.reasoned.app.helper"_s}},
        {mac.userFolder(u"Group Containers"_s, u"group.com.reasoned.shared"_s),
            {u"exact"_s, u"applicationGroup"_s, u"group.com.reasoned.shared"_s}},
        {mac.userFolder(u"Group Containers"_s, u"REASON1234.com.reasoned.app"_s),
            {u"exact"_s, u"teamPrefixed"_s, u"com.reasoned.app"_s}},
        {mac.userLaunchAgent(u"org.unrelated.agent"_s, {.program = program}), {u"exact"_s, u"launchdJob"_s, program}},
        {mac.systemLaunchDaemon(u"org.unrelated.daemon"_s, {.associatedBundleIdentifiers = u"com.reasoned.app"_s}),
            {u"systemArea"_s, u"launchdJob"_s, u"com.reasoned.app"_s}},
        {mac.userFolder(u"Application Support"_s, u"REASONED"_s), {u"nameMatch"_s, u"nameMatch"_s, u"Reasoned"_s}},
        {mac.userFolder(u"Caches"_s, u"reasoned-Updater"_s), {u"nameMatch"_s, u"nameMatch"_s, u"Reasoned-updater"_s}},
        {mac.userFolder(u"Application Support"_s, u"com.reasoned.app.partner"_s),
            {u"shared"_s, u"sharedWith"_s, u"com.reasoned.app.partner"_s}},
    };

    const CliRun scan = h.run({u"scan"_s, u"--json"_s, u"Reasoned"_s});
    ASSERT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_EQ(found(scan.json()[u"scans"_s][0][u"items"_s].toArray()), expected);

    const CliRun plan = h.run({u"remove"_s, u"--dry-run"_s, u"--json"_s, u"Reasoned"_s});
    ASSERT_EQ(plan.exitCode, 0) << plan.err.toStdString();
    const QJsonArray planned = plan.json()[u"plan"_s][u"items"_s].toArray();
    // The first element is read and later removed, so the list must not be empty.
    ASSERT_FALSE(planned.isEmpty());
    EXPECT_EQ(planned[0][u"path"_s].toString(), bundle);
    EXPECT_TRUE(planned[0][u"reason"_s].isNull()) << "the bundle is the app itself";
    // Remove plans only exact and nameMatch items. Of the nine expected entries seven remain; the
    // systemArea daemon and the shared folder drop out.
    QMap<QString, Found> selectable;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (it->kind == u"exact"_s || it->kind == u"nameMatch"_s)
            selectable.insert(it.key(), *it);
    }
    // The bundle has no reason and is not in the table, so it is taken off a copy before
    // comparing.
    QJsonArray leftovers = planned;
    leftovers.removeFirst();
    EXPECT_EQ(found(leftovers), selectable);
}

} // namespace
