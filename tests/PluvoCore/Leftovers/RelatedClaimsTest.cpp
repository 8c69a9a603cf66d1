/*
 * Checks which library items RelatedClaims gives to which app, on a tree that RelatedTree writes
 * together with the results it expects. Each test writes the tree afresh, reads the identities
 * from its bundles and takes a snapshot, in that order, since each step reads what the one before
 * produced. The first test compares the items offered to each app with the cases, the second asks
 * whether items are claimed at all, ties included, and the third runs OrphanFinder over the same
 * cases to see what is left.
 */
#include "Leftovers/RelatedClaims.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Leftovers/LibrarySnapshot.h"
#include "Leftovers/OrphanFinder.h"
#include "Records/LeftoverReason.h"
#include "RelatedTree.h"
#include "Removal/SafetyGuard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// An offered item reduced to strings, so that it compares directly with the texts of a
// RelatedCase. A default one has three empty strings, which is what a lookup gives for a path
// offered to no app.
struct Related {
    QString app;
    QString rule;
    QString key;

    friend bool operator==(const Related &, const Related &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Related;
// without it a failed comparison would show raw bytes.
void PrintTo(const Related &related, std::ostream *out)
{
    *out << related.app.toStdString() << " " << related.rule.toStdString() << " " << related.key.toStdString();
}

// Keeps the order of the paths, and reads from disk, so the bundles must have been written before.
QList<AppIdentity> identities(const QStringList &bundles)
{
    QList<AppIdentity> apps;
    for (const QString &bundle : bundles)
        apps.append(*AppCatalog::identity(bundle, CodesignReader()));
    return apps;
}

} // namespace

TEST(RelatedClaims, EachRuleFindsItsKindAndTheTrapsGoToNoApp)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const RelatedTree tree = RelatedTree::write(mac);
    const QList<AppIdentity> apps = identities(tree.bundles);
    const LibrarySnapshot snapshot(
        {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true}, apps);
    // The apps in the Trash are handed over separately here and are not in the snapshot, whereas
    // the orphan test counts them among the known apps.
    const RelatedClaims claims(snapshot, identities(tree.trashed));

    // Collected over all apps and keyed by path: `related` holds what the related rules offer,
    // `found` what the fixed rules find.
    QMap<QString, Related> related;
    QSet<QString> found;
    for (const AppIdentity &app : apps) {
        for (const RelatedLeftover &item : claims.of(app)) {
            // Must come before the insertion, which would replace the first app's entry and hide
            // that two apps were offered the same item.
            EXPECT_FALSE(related.contains(item.url)) << "offered to two apps: " << item.url.toStdString();
            related.insert(item.url, {app.name, reasonRuleName(item.reason.rule), item.reason.key});
        }
        for (const Leftover &item : snapshot.scan(app).items)
            found.insert(item.url);
    }
    for (const RelatedCase &expected : tree.cases) {
        SCOPED_TRACE(expected.what);
        // A case without an app is a trap: its path must be offered to nobody.
        if (expected.app.isEmpty())
            EXPECT_FALSE(related.contains(expected.path));
        else
            EXPECT_EQ(related.value(expected.path), (Related {expected.app, expected.rule, expected.key}));
    }
    // The loop above looks only at paths the cases name. Equal counts rule out others, as one
    // extra path would make the map one larger than the number of cases with an app.
    EXPECT_EQ(related.size(), std::count_if(tree.cases.cbegin(), tree.cases.cend(), [](const RelatedCase &c) {
        return !c.app.isEmpty();
    })) << "nothing beyond the cases is offered";

    const SafetyGuard guard(mac.home(), mac.systemRoot());
    for (auto it = related.cbegin(); it != related.cend(); ++it) {
        // An empty result means the guard has no objection to the item.
        EXPECT_EQ(guard.checkLeftover(it.key()), std::nullopt) << it.key().toStdString();
        EXPECT_FALSE(found.contains(it.key())) << "also found by the fixed rules: " << it.key().toStdString();
    }
}

// What a later search for leftovers of removed apps leaves alone: an item any known app claims,
// whether one app won it or several tie for it.
TEST(RelatedClaims, ClaimsCountTiesAndLeaveUnclaimedItemsOut)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const RelatedTree tree = RelatedTree::write(mac);
    const LibrarySnapshot snapshot(
        {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true},
        identities(tree.bundles));
    const RelatedClaims claims(snapshot);

    const QString library = mac.userLibrary();
    EXPECT_TRUE(claims.isClaimed(library + u"/Caches/com.maker.app-launcher"_s)) << "won by one app";
    EXPECT_TRUE(claims.isClaimed(library + u"/Application Support/Duet"_s)) << "tied between the maker's apps";
    EXPECT_TRUE(claims.isClaimed(library + u"/Containers/com.duet.sync"_s)) << "tied between the maker's apps";
    EXPECT_TRUE(claims.isClaimed(library + u"/Application Support/Quill Pad Backups"_s))
        << "tied between two makers' apps of one name";
    EXPECT_TRUE(claims.isClaimed(library + u"/Caches/org.sparkle-project.InstallerLauncher-logs"_s))
        << "tied between two makers' apps of one identifier";
    EXPECT_FALSE(claims.isClaimed(library + u"/Preferences/com.maker.sibling.plist"_s))
        << "the maker's rule never claims another app's identifier";
    EXPECT_FALSE(claims.isClaimed(library + u"/Caches/chat.rocketish.app"_s)) << "a name is no first label";
    EXPECT_FALSE(claims.isClaimed(library + u"/Application Support/Othermaker"_s));
    EXPECT_FALSE(claims.isClaimed(library + u"/Containers/com.electron.other"_s));
    EXPECT_FALSE(claims.isClaimed(library + u"/Preferences/com.duet.writer.pro.plist"_s))
        << "claimed by the fixed rules, not by these";
    const QList<LibrarySnapshot::Item> &items = snapshot.items();
    // The snapshot's own isClaimed takes a position in its item list rather than a path, so the
    // item has to be found first.
    const auto fixed = std::find_if(items.cbegin(), items.cend(), [&](const LibrarySnapshot::Item &item) {
        return item.url == library + u"/Preferences/com.duet.writer.pro.plist"_s;
    });
    // Stops the test if the item is not there, since the end iterator would give a position one
    // past the last item.
    ASSERT_NE(fixed, items.cend());
    EXPECT_TRUE(snapshot.isClaimed(fixed - items.cbegin()));
    // The related rules left this folder unclaimed above, and the fixed rules must do so too.
    EXPECT_FALSE(snapshot.isClaimed(std::find_if(items.cbegin(), items.cend(), [&](const LibrarySnapshot::Item &item) {
        return item.name == u"Othermaker";
    }) - items.cbegin()));
}

// The same tree searched for leftovers of removed apps, with the apps in the Trash among the
// known ones: each removed app is one group, and nothing any known app claims is listed.
TEST(RelatedClaims, TheTreesOrphansAreTheRemovedAppsLeftoversOneGroupEach)
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const RelatedTree tree = RelatedTree::write(mac);
    const LibrarySnapshot snapshot(
        {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true},
        identities(tree.bundles + tree.trashed));
    QMap<QString, QString> groupOf;
    for (const OrphanGroup &group : OrphanFinder::find(snapshot, SafetyGuard(mac.home(), mac.systemRoot()), {})) {
        for (const OrphanItem &item : group.items)
            groupOf.insert(item.url, group.identifier);
    }
    for (const RelatedCase &expected : tree.cases) {
        SCOPED_TRACE(expected.what);
        // A path in no group looks up as an empty string, so a case with an empty `orphan` checks
        // that its item is not listed.
        EXPECT_EQ(groupOf.value(expected.path).toStdString(), expected.orphan.toStdString());
    }
}
