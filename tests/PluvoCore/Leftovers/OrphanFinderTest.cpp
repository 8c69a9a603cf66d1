/*
 * Writes a small Mac tree into a temporary folder, with leftovers of deleted apps next to items
 * that must stay unlisted, and checks what OrphanFinder makes of it. SetUp writes the app bundles,
 * reads their identities back into the shared list of known apps, and then writes the library
 * items. The tests that use the tree take their LibrarySnapshot only after that, and pass it to
 * OrphanFinder::find with a SafetyGuard built on the same home and system root. They compare the
 * groups, their reasons and their order, while the last test checks the shape of identifiers on
 * plain strings alone.
 */
#include "Leftovers/OrphanFinder.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Leftovers/RelatedClaims.h"
#include "SampleMac.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

/// A Mac where the editor, viewer and shared-group apps of one maker were deleted, and so was the
/// notes app of a maker whose reader remains; another maker's app remains too, one app lies in the
/// Trash and one identifier is protected though its app is gone. What a deleted app of a maker
/// still installed left under its own identifier is its own: no rule gives it to the other app.
class OrphanFinderTest : public ::testing::Test
{
protected:
    // Declared before `mac`, whose root lies inside it: members are initialised in this order and
    // destroyed in reverse, so the folder outlives its user.
    QTemporaryDir dir;
    SampleMac mac {dir.path() + u"/mac"_s};
    QList<AppIdentity> known;

    void SetUp() override
    {
        const QString reader = mac.app(u"/Applications/Reader.app"_s)
                                   .id(u"com.gone.reader"_s)
                                   .name(u"Reader"_s)
                                   .team(u"ABCDE12345"_s)
                                   .groups({u"ABCDE12345.com.gone.family"_s})
                                   .write();
        const QString keep = mac.app(u"/Applications/Keep.app"_s).id(u"com.keep.app"_s).name(u"Keep"_s).write();
        // The app in the Trash joins the known apps below, which is why its cache folder is
        // missing from the expected orphans.
        const QString trashed
            = mac.app(u"~/.local/share/Trash/files/Binned.app"_s).id(u"com.binned.app"_s).name(u"Binned"_s).write();
        for (const QString &bundle : {reader, keep, trashed})
            known.append(*AppCatalog::identity(bundle, CodesignReader()));

        // Deleted apps.
        mac.userFolder(u"Caches"_s, u"com.lost.editor"_s, 8192);
        mac.userFile(u"Preferences"_s, u"com.lost.editor.plist"_s, 100);
        mac.userFolder(u"Application Support"_s, u"com.lost.editor"_s, 4096);
        // The ending is not part of the identifier: "com.lost.editor.savedState" is expected under
        // the key "com.lost.editor", as is the ".plist" file above.
        mac.userFolder(u"Saved Application State"_s, u"com.lost.editor.savedState"_s, 4096);
        mac.userFile(u"Preferences"_s, u"com.lost.viewer.plist"_s, 100);
        // Expected in the group "com.lost.viewer" beside the viewer's own file, while its reason
        // keeps the longer key "com.lost.viewer.helper".
        mac.userFile(u"Preferences"_s, u"com.lost.viewer.helper.plist"_s, 100);
        // The ten characters before the first dot are a team prefix no known app has; without them
        // the group is "com.lost.shared".
        mac.userFolder(u"Group Containers"_s, u"FGHIJ67890.com.lost.shared"_s, 4096);
        // Here "group." is what gets dropped, leaving "net.elsewhere.sync", and the rule is the
        // one for application groups although the item lies in Containers.
        mac.userFolder(u"Containers"_s, u"group.net.elsewhere.sync"_s, 4096);
        // The remaining apps' own, shared and grouped items; the platform's; names without identifiers.
        mac.userFolder(u"Caches"_s, u"com.gone.reader"_s, 4096);
        mac.userFile(u"Preferences"_s, u"com.gone.reader-helper.plist"_s, 100);
        // Shares "com.gone" with the installed reader but names another app, so it must be listed;
        // the reader must not shield it.
        mac.userFile(u"Preferences"_s, u"com.gone.notes.plist"_s, 100);
        mac.userFile(u"Preferences"_s, u"com.gone.reader.plist"_s, 100);
        mac.userFolder(u"Group Containers"_s, u"ABCDE12345.com.gone.family"_s, 4096);
        mac.userFolder(u"Caches"_s, u"com.keep.app"_s, 4096);
        // Named after the installed app Keep rather than after its identifier.
        mac.userFolder(u"Application Support"_s, u"Keep"_s, 4096);
        mac.userFolder(u"Caches"_s, u"com.binned.app"_s, 4096);
        mac.userFile(u"Preferences"_s, u"com.apple.Safari.plist"_s, 100);
        mac.userFolder(u"Group Containers"_s, u"group.com.apple.notes"_s, 4096);
        mac.userFolder(u"Application Support"_s, u"GoneEditor"_s, 4096);
        // Two labels only, too few for an identifier, so the folder is not listed even though
        // "com.gone" begins the reader's identifier.
        mac.userFolder(u"Caches"_s, u"com.gone"_s, 4096);
        // Kept out only by the protected identifiers that orphans() passes; the test that passes
        // none expects it in the result.
        mac.userFolder(u"Caches"_s, u"com.lost.protected"_s, 4096);
        // Same identifier as the listed editor items, but in the system library: the expected list
        // holds paths of the user's library alone.
        mac.systemFolder(u"Application Support"_s, u"com.lost.editor"_s, 4096);
    }

    QList<OrphanGroup> orphans() const
    {
        const LeftoverFinder finder {
            .home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true};
        // The snapshot is taken anew on each call, so it sees whatever the test has written up to
        // then.
        return OrphanFinder::find(LibrarySnapshot(finder, known), SafetyGuard(mac.home(), mac.systemRoot()),
            {.protectedIDs = {u"com.lost.protected"_s}});
    }
};

} // namespace

TEST_F(OrphanFinderTest, OnlyItemsOfAppsThatAreGoneAreListedInTheRightGroup)
{
    using Rule = LeftoverReason::Rule;
    // Builds the path from the same root the fixture wrote to, so a whole item can be compared:
    // path, rule and key.
    const auto item = [&](const QString &relative, Rule rule, const QString &key) {
        return OrphanItem {.url = mac.userLibrary(relative), .reason = {.rule = rule, .key = key}};
    };
    // Order counts in this comparison: groups go by identifier and items by path, so
    // "com.lost.viewer.helper.plist" precedes "com.lost.viewer.plist". An item too many fails it
    // just as a missing one does.
    const QList<OrphanGroup> expected {
        {u"com.gone.notes"_s,
            {item(u"Preferences/com.gone.notes.plist"_s, Rule::bundleIdentifier, u"com.gone.notes"_s)}},
        {u"com.lost.editor"_s,
            {item(u"Application Support/com.lost.editor"_s, Rule::bundleIdentifier, u"com.lost.editor"_s),
                item(u"Caches/com.lost.editor"_s, Rule::bundleIdentifier, u"com.lost.editor"_s),
                item(u"Preferences/com.lost.editor.plist"_s, Rule::bundleIdentifier, u"com.lost.editor"_s),
                item(u"Saved Application State/com.lost.editor.savedState"_s, Rule::bundleIdentifier,
                    u"com.lost.editor"_s)}},
        {u"com.lost.shared"_s,
            {item(u"Group Containers/FGHIJ67890.com.lost.shared"_s, Rule::teamPrefixed, u"com.lost.shared"_s)}},
        {u"com.lost.viewer"_s,
            {item(u"Preferences/com.lost.viewer.helper.plist"_s, Rule::bundleIdentifier, u"com.lost.viewer.helper"_s),
                item(u"Preferences/com.lost.viewer.plist"_s, Rule::bundleIdentifier, u"com.lost.viewer"_s)}},
        {u"net.elsewhere.sync"_s,
            {item(u"Containers/group.net.elsewhere.sync"_s, Rule::applicationGroup, u"net.elsewhere.sync"_s)}},
    };
    EXPECT_EQ(orphans(), expected);
}

TEST_F(OrphanFinderTest, RelatedClaimsKeepItemsOutAndSizesOrderTheGroups)
{
    const LeftoverFinder finder {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true};
    // The reader's identifier continued: no fixed rule claims it, the related rules give it to the reader.
    const QString claimed = mac.userLibrary(u"Preferences/com.gone.reader-helper.plist"_s);
    const LibrarySnapshot snapshot(finder, known);
    // Has to hold first: if no related rule claimed the item, its absence from the groups would
    // not show that such claims are respected.
    ASSERT_TRUE(RelatedClaims(snapshot).isClaimed(claimed));
    // With empty options nothing is protected, so "com.lost.protected" turns up here, unlike in
    // orphans().
    QList<OrphanGroup> groups = OrphanFinder::find(snapshot, SafetyGuard(mac.home(), mac.systemRoot()), {});
    QStringList identifiers;
    for (const OrphanGroup &group : groups) {
        for (const OrphanItem &orphan : group.items)
            EXPECT_NE(orphan.url, claimed);
        identifiers.append(group.identifier);
    }
    EXPECT_TRUE(identifiers.contains(u"com.lost.protected"_s)) << "protection is what keeps it out";
    EXPECT_TRUE(identifiers.contains(u"com.gone.notes"_s)) << "it names an app of the reader's maker that is gone";

    // Only three items get a size. The shared group adds up to 90,000 and the editor to 10 + 5,000
    // = 5,010, so they must come first and second, ahead of groups without an entry.
    const QMap<QString, qint64> sizes {{mac.userLibrary(u"Group Containers/FGHIJ67890.com.lost.shared"_s), 90000},
        {mac.userLibrary(u"Caches/com.lost.editor"_s), 10},
        {mac.userLibrary(u"Preferences/com.lost.editor.plist"_s), 5000}};
    OrphanFinder::sortBySize(groups, sizes);
    EXPECT_EQ(groups.first().identifier, u"com.lost.shared"_s);
    EXPECT_EQ(groups.at(1).identifier, u"com.lost.editor"_s);
    // Items are reordered inside their group too: by path Application Support came first, by size
    // the 5,000 of the preferences file wins.
    EXPECT_EQ(groups.at(1).items.first().url, mac.userLibrary(u"Preferences/com.lost.editor.plist"_s));
}

TEST(OrphanFinder, IdentifierShapes)
{
    for (const QString &yes : {u"com.maker.app"_s, u"io.maker.app-pro.helper"_s, u"de.maker.App_2"_s})
        EXPECT_TRUE(OrphanFinder::isIdentifierShaped(yes)) << yes.toStdString();
    // These fail for different reasons, among them too few labels, a capital in the first label,
    // an empty label and a trailing space. The last one has three labels, so counting labels alone
    // would let it through.
    for (const QString &no : {u"com.maker"_s, u"Maker App"_s, u"Com.maker.app"_s, u"com..app"_s, u"com.maker.app "_s,
             u".com.maker.app"_s, u"ABCDE12345.com.maker"_s})
        EXPECT_FALSE(OrphanFinder::isIdentifierShaped(no)) << no.toStdString();
}
