/*
 * Checks how an item's name is matched to the app that owns it. `candidateIdentities` expands the
 * item's name by peeling prefixes off its front, `ownedIdentities` lists an app's identifiers as
 * they are, and the two match when they share a string. The first two tests pin down each side
 * alone, and the last joins them through `owns`.
 */
#include "Discovery/IdentityKeys.h"

#include "Records/AppIdentity.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An item belongs to an app when the item's keys and the app's owned keys share one.
bool owns(const AppIdentity &app, const QString &itemName)
{
    const QStringList keys = candidateIdentities(itemName);
    return QSet<QString>(keys.cbegin(), keys.cend()).intersects(app.ownedIdentities());
}

// A first label is peeled while it is `group`, `groups` or ten capitals and digits, and while two
// labels remain: TEAMID123X has ten and goes, nine or eleven stay. At most three are peeled, so
// four `group.` prefixes leave one. The longest name comes first.
TEST(IdentityKeys, candidatesStripGroupAndTeamPrefixesDownToTwoLabels)
{
    const QList<std::pair<QString, QStringList>> cases {
        {u"com.example.app"_s, {u"com.example.app"_s}},
        {u"group.com.example.shared"_s, {u"group.com.example.shared"_s, u"com.example.shared"_s}},
        {u"TEAMID123X.com.example.shared"_s, {u"TEAMID123X.com.example.shared"_s, u"com.example.shared"_s}},
        {u"TEAMID123X.group.com.example"_s,
            {u"TEAMID123X.group.com.example"_s, u"group.com.example"_s, u"com.example"_s}},
        {u"group.example"_s, {u"group.example"_s}},
        {u"teamid123x.com.example"_s, {u"teamid123x.com.example"_s}},
        {u"groups.TEAMID123X.group.com.example.x"_s,
            {u"groups.TEAMID123X.group.com.example.x"_s, u"TEAMID123X.group.com.example.x"_s, u"group.com.example.x"_s,
                u"com.example.x"_s}},
        {u"group.group.group.group.com.example"_s,
            {u"group.group.group.group.com.example"_s, u"group.group.group.com.example"_s, u"group.group.com.example"_s,
                u"group.com.example"_s}},
        {u"TEAMID123.com.example"_s, {u"TEAMID123.com.example"_s}},
        {u"TEAMID1234X.com.example"_s, {u"TEAMID1234X.com.example"_s}},
        {u"TEAMId123X.com.example"_s, {u"TEAMId123X.com.example"_s}},
        {u"Group.com.example"_s, {u"Group.com.example"_s}},
        {u"com.group.example.app"_s, {u"com.group.example.app"_s}},
        {u"group"_s, {u"group"_s}},
        {u""_s, {u""_s}},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(candidateIdentities(name), expected) << name.toStdString();
}

// The group that equals the bundle identifier collapses in the set, so four entries give three
// keys. `plain` has a team and a URL, and neither becomes a key.
TEST(IdentityKeys, anAppOwnsItsBundleIdNestedIdsAndGroupsButNotItsTeam)
{
    const AppIdentity plain {
        .url = u"/Applications/Plain.app"_s, .bundleID = u"com.example.plain"_s, .teamID = u"TEAMID123X"_s};
    EXPECT_EQ(plain.ownedIdentities(), QSet<QString> {u"com.example.plain"_s});

    const AppIdentity full {
        .bundleID = u"com.example.app"_s,
        .appGroups = {u"group.com.example.shared"_s, u"com.example.app"_s},
        .nestedBundleIDs = {u"com.example.app.helper"_s},
    };
    EXPECT_EQ(full.ownedIdentities(),
        QSet<QString>({u"com.example.app"_s, u"com.example.app.helper"_s, u"group.com.example.shared"_s}));
}

// An app owning `group.com.example.shared` misses the item `com.example.shared`, whereas one
// owning the bare name is found from the team-prefixed item. Case must match, and a parent such as
// `com.example` is not enough.
TEST(IdentityKeys, itemsMatchByExpandedItemKeysAgainstUnexpandedOwnedKeys)
{
    const AppIdentity app {.bundleID = u"com.example.app"_s};
    EXPECT_TRUE(owns(app, u"group.com.example.app"_s));
    EXPECT_FALSE(owns(app, u"com.example"_s));

    const AppIdentity sharing {.bundleID = u"com.example.writer"_s, .appGroups = {u"com.example.shared"_s}};
    EXPECT_TRUE(owns(sharing, u"TEAMID123X.com.example.shared"_s));

    const AppIdentity grouped {.bundleID = u"com.example.reader"_s, .appGroups = {u"group.com.example.shared"_s}};
    EXPECT_FALSE(owns(grouped, u"TEAMID123X.com.example.shared"_s));
    EXPECT_FALSE(owns(grouped, u"com.example.shared"_s));

    const AppIdentity cased {.bundleID = u"com.Example.App"_s};
    EXPECT_FALSE(owns(cased, u"com.example.app"_s));
}

} // namespace
