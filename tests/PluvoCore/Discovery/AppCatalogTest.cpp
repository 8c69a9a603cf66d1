/*
 * Checks how the catalog finds application bundles on disk, against a sample Mac built in a
 * temporary folder. A test first writes bundles, links or broken files into that tree, then asks
 * the catalog to identify one bundle, to list the apps it offers, to list the owners, or to give
 * both lists in one go. Signature data normally comes from a fake reader that is filled by path
 * and records which paths it was asked about, so tests can also check what was read and how often.
 * Bundles must be on disk before the catalog is called, since it works from the files it finds
 * there.
 */
#include "Discovery/AppCatalog.h"

#include "Discovery/CodesignReader.h"
#include "FakeSignatures.h"
#include "HostilePlists.h"
#include "SampleMac.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture shared by all the tests here. GoogleTest builds a new one for each test, so bundles
// written by one test are not seen by the next, and counts such as "only these are installed"
// hold.
class AppCatalogTest : public ::testing::Test
{
protected:
    // Runs the list of offered apps over the fixture's folders. The bundle ID in `excluding` is
    // left out of the result; tests that say nothing get the default ID, which some of them give
    // to a bundle on purpose.
    QList<AppIdentity> installed(const QString &excluding = u"com.brisolo.trellow.pluvo"_s) const
    {
        return AppCatalog::installed(appDirs, excluding, reader, mac.systemRoot());
    }

    // Runs the owner list over the same folders. It takes no ID to exclude, so a bundle missing
    // from `installed()` can still turn up here. `elsewhere` adds single bundle paths found
    // outside the app folders.
    QList<AppIdentity> owners(const QStringList &elsewhere = {}) const
    {
        return AppCatalog::owners(appDirs, elsewhere, reader, mac.systemRoot());
    }

    // Keeps the catalog's order, so a comparison with this also checks the sorting. Use
    // `sortedUrls` where the order is not the point.
    static QStringList urls(const QList<AppIdentity> &apps)
    {
        QStringList result;
        for (const AppIdentity &app : apps)
            result.append(app.url);
        return result;
    }

    // Plain string sort of the paths. Expected lists compared with this must be written in that
    // order too, with "/Applications/…" before "/System/…".
    static QStringList sortedUrls(const QList<AppIdentity> &apps)
    {
        QStringList result = urls(apps);
        result.sort();
        return result;
    }

    static QStringList names(const QList<AppIdentity> &apps)
    {
        QStringList result;
        for (const AppIdentity &app : apps)
            result.append(app.name);
        return result;
    }

    // The order of these members matters, because they are initialised from top to bottom: `mac`
    // needs the path of `dir`, and `appDirs` needs the root and home of `mac`. `dir` is also
    // destroyed last, and takes the whole tree with it.
    QTemporaryDir dir;
    SampleMac mac {dir.path()};
    FakeSignatures reader;
    QStringList appDirs = AppCatalog::defaultAppDirs(mac.systemRoot(), mac.home());
};

TEST_F(AppCatalogTest, defaultFoldersAreTheFourSystemFoldersThenTheHomeFolder)
{
    EXPECT_EQ(appDirs,
        QStringList(
            {mac.path(u"/Applications"_s), mac.path(u"/Applications/Utilities"_s), mac.path(u"/System/Applications"_s),
                mac.path(u"/System/Applications/Utilities"_s), mac.home() + u"/Applications"_s}));
    // A default-constructed root adds no prefix, so the folders are then those of the running
    // system instead of the sample tree.
    EXPECT_EQ(AppCatalog::defaultAppDirs(SystemRoot(), u"/Users/minji"_s).first(), u"/Applications"_s);
}

TEST_F(AppCatalogTest, identityReadsBundleSignatureAndNestedIds)
{
    // Written as a binary property list, so this test also covers reading that format.
    const QString bundle = mac.app(u"/Applications/Example.app"_s)
                               .id(u"com.example.app"_s)
                               .name(u"Example"_s)
                               .binaryPlist()
                               .loginItem(u"Example Helper"_s, u"com.example.app.helper"_s)
                               .write();
    // The fake is keyed by the bundle's path, not by its executable or its ID.
    reader.byPath.insert(bundle, {.teamID = u"TEAMID123X"_s, .appGroups = {u"TEAMID123X.com.example.shared"_s}});

    EXPECT_EQ(AppCatalog::identity(bundle, reader),
        (AppIdentity {
            .url = bundle,
            .bundleID = u"com.example.app"_s,
            .name = u"Example"_s,
            .teamID = u"TEAMID123X"_s,
            .appGroups = {u"TEAMID123X.com.example.shared"_s},
            .nestedBundleIDs = {u"com.example.app.helper"_s},
        }));
}

// Unlike most tests here, this one uses `CodesignReader` on the written bundles instead of the
// fake, so team and groups must come out of the files themselves.
TEST_F(AppCatalogTest, identityTakesTeamAndGroupsFromTheMainExecutablesSignature)
{
    const QString signedApp = mac.app(u"/Applications/Signed.app"_s)
                                  .id(u"com.example.signed"_s)
                                  .team(u"TEAMID123X"_s)
                                  .groups({u"TEAMID123X.com.example.shared"_s, u"group.com.example.signed"_s})
                                  .write();
    const QString unsignedApp = mac.app(u"/Applications/Unsigned.app"_s).id(u"com.example.unsigned"_s).write();

    const auto app = AppCatalog::identity(signedApp, CodesignReader());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->teamID, u"TEAMID123X"_s);
    EXPECT_EQ(app->appGroups, QStringList({u"TEAMID123X.com.example.shared"_s, u"group.com.example.signed"_s}));
    // Owned identities are the bundle ID and the app groups. The bare team ID is not among them,
    // although one group starts with it.
    EXPECT_EQ(app->ownedIdentities(),
        QSet<QString>({u"com.example.signed"_s, u"TEAMID123X.com.example.shared"_s, u"group.com.example.signed"_s}));

    // An unsigned app is still an application. Its team is absent, not an empty string, so callers
    // must test the optional before using it.
    const auto plain = AppCatalog::identity(unsignedApp, CodesignReader());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->teamID, std::nullopt);
    EXPECT_TRUE(plain->appGroups.isEmpty());
}

TEST_F(AppCatalogTest, identityResolvesLinksBeforeReadingAnything)
{
    const QString bundle = mac.app(u"/Volumes/Data/Example.app"_s).id(u"com.example.app"_s).write();
    const QString link = mac.symlink(u"~/Applications/Example.app"_s, u"/Volumes/Data/Example.app"_s);
    // The signature is stored under the real path only, so the team below shows that the link was
    // resolved before the reader was asked.
    reader.byPath.insert(bundle, {.teamID = u"TEAMID123X"_s});

    const auto app = AppCatalog::identity(link, reader);

    ASSERT_TRUE(app);
    EXPECT_EQ(app->url, bundle);
    EXPECT_EQ(app->teamID, u"TEAMID123X"_s);
    // Comparing the whole list checks two things: the link's own path was never asked about, and
    // the bundle was asked about once.
    EXPECT_EQ(reader.asked, QStringList {bundle});
}

TEST_F(AppCatalogTest, aBundleWithoutAUsableIdentifierIsNoApplication)
{
    // An identifier that is absent or of the wrong type counts the same as a plist that cannot be
    // parsed or whose top level is not a dictionary: there is no identity at all, not one with a
    // blank ID.
    const QList<std::pair<const char *, SampleApp>> cases {
        {"missing", mac.app(u"/Applications/Missing.app"_s)},
        {"empty", mac.app(u"/Applications/Empty.app"_s).id({})},
        {"number", mac.app(u"/Applications/Number.app"_s).info(u"CFBundleIdentifier"_s, 42)},
        {"list", mac.app(u"/Applications/List.app"_s).info(u"CFBundleIdentifier"_s, QStringList {u"com.a"_s})},
        {"not a plist", mac.app(u"/Applications/Garbage.app"_s).rawInfo("not a property list")},
        {"top-level list",
            mac.app(u"/Applications/Array.app"_s)
                .rawInfo(PropertyList::encode(QStringList {u"CFBundleIdentifier"_s}, PropertyList::Format::xml))},
    };
    // `write()` runs inside the loop, so every one of these bundles lies in /Applications when the
    // two lists are checked below.
    for (const auto &[label, app] : cases)
        EXPECT_EQ(AppCatalog::identity(app.write(), reader), std::nullopt) << label;
    EXPECT_EQ(AppCatalog::identity(mac.path(u"/Applications/Nowhere.app"_s), reader), std::nullopt);
    EXPECT_TRUE(installed().isEmpty());
    EXPECT_TRUE(owners().isEmpty());
}

TEST_F(AppCatalogTest, anInfoPlistThatWouldStallTheReaderIsNoApplicationAndNoNestedId)
{
    int index = 0;
    for (const auto &[name, place] : HostilePlists::cases()) {
        SCOPED_TRACE(name);
        const QString number = QString::number(++index);
        const QString bundle = mac.app(u"/Applications/Hostile"_s + number + u".app"_s).id(u"com.example.h"_s).write();
        // The valid plist is removed first so that `place` can put its own entry at that path. The
        // rest of the bundle stays intact, which leaves the plist as the one reason for rejection.
        QFile::remove(bundle + u"/Contents/Info.plist"_s);
        place(bundle + u"/Contents/Info.plist"_s);
        const QString owner = mac.app(u"/Applications/Owner"_s + number + u".app"_s)
                                  .id(u"com.example.owner"_s + number)
                                  .nested(u"Contents/Helpers/Tool.app"_s, u"com.example.tool"_s)
                                  .write();
        // Here the bad plist sits in the nested tool while the owner's own plist stays good. The
        // owner must keep its identity and lose just the nested ID.
        QFile::remove(owner + u"/Contents/Helpers/Tool.app/Contents/Info.plist"_s);
        place(owner + u"/Contents/Helpers/Tool.app/Contents/Info.plist"_s);

        EXPECT_EQ(AppCatalog::identity(bundle, reader), std::nullopt);
        const auto app = AppCatalog::identity(owner, reader);
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->nestedBundleIDs.isEmpty());
    }
    // Each round leaves two bundles in /Applications, one rejected and one accepted. After three
    // rounds, for example, six bundles exist and three are listed.
    EXPECT_EQ(installed().size(), index) << "only the owners are listed";
}

TEST_F(AppCatalogTest, anInfoPlistWithAByteOrderMarkOrInUtf16IsRead)
{
    int index = 0;
    const QByteArray helper = HostilePlists::xmlDictionary({{u"CFBundleIdentifier"_s, u"com.example.helper"_s}});
    for (const auto &[name, bytes] :
        HostilePlists::encodings(HostilePlists::xmlDictionary({{u"CFBundleIdentifier"_s, u"com.example.encoded"_s}}))) {
        SCOPED_TRACE(name);
        const QString bundle = mac.app(u"/Applications/Encoded"_s + QString::number(++index) + u".app"_s)
                                   .rawInfo(bytes)
                                   .nested(u"Contents/Helpers/Tool.app"_s, u"com.example.tool"_s)
                                   .write();
        // `index` was already raised when the bundle was named, so `index - 1` is the current
        // encoding: in the first round it is 1 and entry 0 is taken. This relies on `encodings`
        // giving the same order for both dictionaries. It overwrites the plist with
        // com.example.tool, so finding com.example.helper shows that the encoded file was read.
        mac.write(bundle + u"/Contents/Helpers/Tool.app/Contents/Info.plist"_s,
            HostilePlists::encodings(helper)[index - 1].bytes);

        const auto app = AppCatalog::identity(bundle, reader);
        ASSERT_TRUE(app);
        EXPECT_EQ(app->bundleID, u"com.example.encoded"_s);
        EXPECT_EQ(app->nestedBundleIDs, QStringList {u"com.example.helper"_s});
    }
}

TEST_F(AppCatalogTest, nameIsDisplayNameThenBundleNameThenFileName)
{
    struct Case {
        SampleApp app;
        QString name;
    };
    // A display name that is blank or not a string is passed over for the bundle name, and after
    // that comes the file name. Only the final ".app" is cut off, so "Tool.v2.app" gives
    // "Tool.v2". Spaces around a name are kept as they are.
    const QList<Case> cases {
        {mac.app(u"/Applications/A.app"_s).displayName(u"Shown"_s).name(u"Bundle"_s), u"Shown"_s},
        {mac.app(u"/Applications/B.app"_s).displayName({}).name(u"Bundle"_s), u"Bundle"_s},
        {mac.app(u"/Applications/C.app"_s).info(u"CFBundleDisplayName"_s, 7).name(u"Bundle"_s), u"Bundle"_s},
        {mac.app(u"/Applications/Foo Bar.app"_s).name({}), u"Foo Bar"_s},
        {mac.app(u"/Applications/Tool.v2.app"_s), u"Tool.v2"_s},
        {mac.app(u"/Applications/D.app"_s).name(u"  Padded "_s), u"  Padded "_s},
    };
    for (const Case &c : cases) {
        // The case is const, so a copy of its sample app is given the ID. Without an ID there
        // would be no identity whose name could be checked.
        const auto app = AppCatalog::identity(SampleApp(c.app).id(u"com.example.names"_s).write(), reader);
        ASSERT_TRUE(app);
        EXPECT_EQ(app->name, c.name);
    }
}

TEST_F(AppCatalogTest, nestedIdsComeFromPrivilegedHelpersAndNestedBundlesButNeverTheAppItself)
{
    // What counts is where a bundle sits and how it is named. Left out are a bundle inside another
    // nested one (Deeper), the extension in capitals (Shout.APP), a framework, a bundle under
    // Resources, and one without an ID. A leading dot does not hide a nested bundle. The app's own
    // ID is dropped both as a privileged helper and as the ID of Again.app.
    const QString bundle
        = mac.app(u"/Applications/Example.app"_s)
              .id(u"com.example.app"_s)
              .privileged({u"com.example.app.daemon"_s, u"com.example.app"_s})
              .loginItem(u"Example Helper"_s, u"com.example.app.helper"_s)
              .extension(u"Share"_s, u"com.example.app.share"_s)
              .xpcService(u"Renderer"_s, u"com.example.app.renderer"_s)
              .nested(u"Contents/Helpers/Tool.app"_s, u"com.example.app.tool"_s)
              .nested(u"Contents/Helpers/Tool.app/Contents/Helpers/Deeper.app"_s, u"com.example.deeper"_s)
              .nested(u"Contents/Helpers/Again.app"_s, u"com.example.app"_s)
              .nested(u"Contents/Helpers/Shout.APP"_s, u"com.example.shout"_s)
              .nested(u"Contents/Frameworks/Kit.framework"_s, u"com.example.kit"_s)
              .nested(u"Contents/Resources/Other.app"_s, u"com.example.elsewhere"_s)
              .nested(u"Contents/MacOS/.Hidden.app"_s, u"com.example.hidden"_s)
              .nested(u"Contents/PlugIns/Anonymous.appex"_s, {})
              .write();
    // A truncated plist in one nested bundle must cost only that bundle's ID, not the others or
    // the app.
    mac.write(bundle + u"/Contents/XPCServices/Broken.xpc/Contents/Info.plist"_s, "<plist><dict>");

    const auto app = AppCatalog::identity(bundle, reader);

    ASSERT_TRUE(app);
    // The IDs are expected in alphabetical order, not in the order added: the renderer comes
    // before the share extension, which was added first.
    EXPECT_EQ(app->nestedBundleIDs,
        QStringList({u"com.example.app.daemon"_s, u"com.example.app.helper"_s, u"com.example.app.renderer"_s,
            u"com.example.app.share"_s, u"com.example.app.tool"_s, u"com.example.hidden"_s}));
    // Nested bundles are not offered as apps of their own.
    EXPECT_EQ(urls(installed()), QStringList {bundle});
}

TEST_F(AppCatalogTest, aMissingFolderContributesNothing)
{
    const QString bundle = mac.app(u"/Applications/Example.app"_s).id(u"com.example.app"_s).write();
    // The good folder stands between a missing one and a path that is a file, so neither may end
    // the scan early.
    const QStringList folders {mac.path(u"/Nowhere"_s), mac.path(u"/Applications"_s),
        mac.path(u"/Applications/Example.app/Contents/Info.plist"_s)};

    EXPECT_EQ(urls(AppCatalog::installed(folders, {}, reader, mac.systemRoot())), QStringList {bundle});
    EXPECT_EQ(urls(AppCatalog::owners(folders, {}, reader, mac.systemRoot())), QStringList {bundle});
}

TEST_F(AppCatalogTest, aLinkIntoTheSystemsOwnAppsIsAnOwnerButNotOffered)
{
    const QString safari = mac.app(u"/System/Applications/Safari.app"_s).id(u"com.apple.Safari"_s).write();
    const QString calculator
        = mac.app(u"/System/Applications/Utilities/Calculator.app"_s).id(u"com.apple.calculator"_s).write();
    mac.symlink(u"/Applications/Safari.app"_s, u"/System/Applications/Safari.app"_s);
    const QString notes = mac.app(u"/Applications/Notes.app"_s).id(u"com.example.notes"_s).write();

    EXPECT_EQ(urls(installed()), QStringList {notes});
    // Safari is reached twice, through the link and through its own folder, yet appears once under
    // its real path. The calculator is an owner without any link, because the system folders are
    // searched for owners as well.
    EXPECT_EQ(sortedUrls(owners()), QStringList({notes, safari, calculator}));
}

TEST_F(AppCatalogTest, entriesResolvingToOneBundleGiveOneIdentityAtTheResolvedPath)
{
    const QString bundle = mac.app(u"/Applications/Example.app"_s).id(u"com.example.app"_s).write();
    mac.symlink(u"~/Applications/Example.app"_s, u"/Applications/Example.app"_s);
    // A relative target is resolved from the folder holding the link, so "../Example.app" in
    // Utilities means /Applications/Example.app.
    mac.symlink(u"/Applications/Utilities/Example Link.app"_s, u"../Example.app"_s);

    EXPECT_EQ(urls(installed()), QStringList {bundle});
    // Paths passed in from elsewhere are merged in the same way, whether they name the bundle
    // itself or a link to it.
    EXPECT_EQ(urls(owners({bundle, mac.home() + u"/Applications/Example.app"_s})), QStringList {bundle});
}

TEST_F(AppCatalogTest, theSystemItselfIsOnlyAnOwner)
{
    const QString pluvo = mac.app(u"/Applications/Trellow Pluvo.app"_s).id(u"com.brisolo.trellow.pluvo"_s).write();
    const QString other = mac.app(u"/Applications/Other.app"_s).id(u"com.example.other"_s).write();

    // The exclusion goes by bundle ID. The file name "Trellow Pluvo.app" plays no part in it.
    EXPECT_EQ(urls(installed()), QStringList {other});
    EXPECT_EQ(sortedUrls(owners()), QStringList({other, pluvo}));
}

TEST_F(AppCatalogTest, onlyTheExactExtensionAppMarksABundle)
{
    mac.app(u"/Applications/Shout.APP"_s).id(u"com.example.shout"_s).write();
    mac.app(u"/Applications/Title.App"_s).id(u"com.example.title"_s).write();
    mac.app(u"/Applications/Plain"_s).id(u"com.example.plain"_s).write();
    const QString real = mac.app(u"/Applications/Real.app"_s).id(u"com.example.real"_s).write();

    EXPECT_EQ(urls(installed()), QStringList {real});
    EXPECT_EQ(urls(owners({mac.path(u"/opt/Shout.APP"_s)})), QStringList {real});
}

// A folder that is there but cannot be listed may hold apps, so the listing names it; a missing
// folder or a file holds none. A loop of links stops root as it stops anyone.
TEST_F(AppCatalogTest, aListingNamesTheFoldersItCouldNotListButNotMissingOnes)
{
    mac.app(u"/Applications/Top.app"_s).id(u"com.example.top"_s).write();
    mac.file(u"/Applications/notes.txt"_s, 10);
    // A link whose target is its own name can never be resolved, so the entry exists but cannot be
    // opened as a folder.
    const QString suite = mac.symlink(u"/Applications/Example Suite"_s, u"Example Suite"_s);
    const QString home = mac.symlink(u"~/Applications"_s, u"Applications"_s);

    const AppCatalog::Listing listing
        = AppCatalog::listing(appDirs, u"com.brisolo.trellow.pluvo"_s, {}, reader, mac.systemRoot());

    // The order is compared too: the home folder, one of the app folders, comes before the suite
    // found inside /Applications.
    EXPECT_EQ(listing.unreadable, (QStringList {home, suite}));
    // Folders that fail do not spoil the rest: apps in the readable ones are still listed.
    EXPECT_EQ(names(listing.installed), QStringList {u"Top"_s});
}

TEST_F(AppCatalogTest, anAppOneFolderDownIsAnOwnerButNotOffered)
{
    const QString top = mac.app(u"/Applications/Top.app"_s).id(u"com.example.top"_s).write();
    const QString suite = mac.app(u"/Applications/Example Suite/Writer.app"_s).id(u"com.example.writer"_s).write();
    // Two folders down is too deep, and a folder whose name starts with a dot is not entered, so
    // neither of these two apps is an owner.
    mac.app(u"/Applications/Example Suite/Extras/Deep.app"_s).id(u"com.example.deep"_s).write();
    mac.app(u"/Applications/.Hidden Suite/Secret.app"_s).id(u"com.example.secret"_s).write();

    EXPECT_EQ(urls(installed()), QStringList {top});
    EXPECT_EQ(sortedUrls(owners()), QStringList({suite, top}));
}

TEST_F(AppCatalogTest, spotlightResultsOnOtherVolumesInATrashOrInsideABundleAreDropped)
{
    const QString outside = mac.app(u"/opt/Tools/Outside.app"_s).id(u"com.example.outside"_s).write();
    const QString dotted = mac.app(u"/opt/Other.app"_s).id(u"com.example.other"_s).write();
    // Each path fails for its own reason: another volume, a trash in the home folder or on a
    // volume, a place inside another bundle at either depth, the wrong extension, or nothing
    // there. The last one looks as if it were under /opt, but its ".." parts lead to
    // /Volumes/Backup, so paths have to be cleaned before they are judged.
    const QStringList dropped {
        mac.app(u"/Volumes/Backup/Copy.app"_s).id(u"com.example.copy"_s).write(),
        mac.app(u"~/.Trash/Gone.app"_s).id(u"com.example.gone"_s).write(),
        mac.app(u"/Volumes/Data/.Trash/Gone Too.app"_s).id(u"com.example.gone2"_s).write(),
        mac.app(u"/opt/Host.app/Contents/Helpers/Inner.app"_s).id(u"com.example.inner"_s).write(),
        mac.app(u"/opt/Host.app/Contents/Resources/Sub/Deep.app"_s).id(u"com.example.deep"_s).write(),
        mac.app(u"/opt/Tools/NotAnApp.bundle"_s).id(u"com.example.bundle"_s).write(),
        mac.path(u"/opt/Tools/Missing.app"_s),
        mac.path(u"/opt/Tools/../../Volumes/Backup/Copy.app"_s),
    };

    // A path with ".." is not dropped for that alone: "/opt/Tools/../Other.app" is kept and
    // reported as "/opt/Other.app".
    EXPECT_EQ(sortedUrls(owners(dropped + QStringList {outside, mac.path(u"/opt/Tools/../Other.app"_s)})),
        QStringList({dotted, outside}));
}

TEST_F(AppCatalogTest, installedIsSortedByNameInTheUsersLanguageIgnoringCase)
{
    // A default-constructed `QLocale` holds the current default. That default is shared by the
    // whole process, so it is put back at the end; the check in between is an EXPECT, which does
    // not leave the test early.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (const QString &name : {u"beta"_s, u"Émile"_s, u"Alpha"_s, u"gamma"_s, u"alpha 2"_s, u"Echo"_s, u"Fox"_s})
        mac.app(u"/Applications/"_s + name + u".app"_s).id(u"com.example."_s + QString::number(qHash(name))).write();

    // By character code "Émile" would come after "gamma" and the capitals before all small
    // letters. The French order puts it between "Echo" and "Fox", and "alpha 2" right after
    // "Alpha".
    EXPECT_EQ(names(installed()),
        QStringList({u"Alpha"_s, u"alpha 2"_s, u"beta"_s, u"Echo"_s, u"Émile"_s, u"Fox"_s, u"gamma"_s}));
    QLocale::setDefault(before);
}

} // namespace

TEST_F(AppCatalogTest, appsOfTheSameNameAndAllOwnersComeInPathOrder)
{
    QStringList twins;
    for (const QString &path : {u"~/Applications/Twin.app"_s, u"/Applications/Utilities/Twin.app"_s,
             u"/Applications/Twin.app"_s, u"/Applications/Aardvark.app"_s}) {
        // The list's size before the append serves as the number, so the same-named apps get the
        // IDs com.example.0 to com.example.2 and are not taken for one app.
        twins.append(mac.app(path).id(u"com.example."_s + QString::number(twins.size())).write());
    }
    // Aardvark was written last, so this takes it out and leaves the three twins.
    const QString aardvark = twins.takeLast();
    QStringList inPathOrder = twins;
    inPathOrder.sort();

    // Names decide first, and the path settles ties, so the three twins follow Aardvark in path
    // order although they were created in another.
    EXPECT_EQ(urls(installed()), QStringList {aardvark} + inPathOrder);
    QStringList everyPath = inPathOrder + QStringList {aardvark};
    everyPath.sort();
    EXPECT_EQ(urls(owners()), everyPath);
}

// The catalog runs on a pool thread and reads bundles side by side; with no other thread free it
// must still read every bundle, in the same order, and not wait for a helper that never comes.
TEST_F(AppCatalogTest, aCatalogOnTheOnlyPoolThreadReadsEveryBundle)
{
    for (int i = 0; i < 24; ++i)
        mac.app(u"/Applications/App %1.app"_s.arg(i)).id(u"com.example.app%1"_s.arg(i)).write();
    // The expected lists are made on the test's own thread, before the pool is narrowed.
    const QList<AppIdentity> expectedInstalled = installed();
    const QList<AppIdentity> expectedOwners = owners();
    ASSERT_EQ(expectedInstalled.size(), 24);

    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a limit of one, the task below takes the only thread. A catalog that waited for queued
    // helpers would then never return, and the test would hang in `waitForDone`.
    pool->setMaxThreadCount(1);
    QList<AppIdentity> installedOnPool;
    QList<AppIdentity> ownersOnPool;
    pool->start([&] {
        installedOnPool = installed();
        ownersOnPool = owners();
    });
    // The task writes to local variables by reference, so they may be read only after this wait.
    pool->waitForDone();
    // The global pool belongs to the whole process, so later tests need the old limit back.
    pool->setMaxThreadCount(threads);

    EXPECT_EQ(installedOnPool, expectedInstalled);
    EXPECT_EQ(ownersOnPool, expectedOwners);
}

// One reading for both lists: each answers as its own call would, and no bundle is read twice,
// though most of them are candidates of both.
TEST_F(AppCatalogTest, aListingAnswersBothListsReadingEachBundleOnce)
{
    for (int i = 0; i < 6; ++i)
        mac.app(u"/Applications/App %1.app"_s.arg(i)).id(u"com.example.app%1"_s.arg(i)).write();
    mac.app(u"/Applications/.Quiet.app"_s).id(u"com.example.quiet"_s).write(); // listed, owns nothing
    mac.app(u"/Applications/Suite/Tool.app"_s).id(u"com.example.tool"_s).write(); // owns, not listed
    mac.app(u"/System/Applications/Safari.app"_s).id(u"com.apple.Safari"_s).write();
    mac.app(u"~/Applications/Mine.app"_s).id(u"com.example.mine"_s).write();
    mac.app(u"/Applications/Pluvo.app"_s).id(u"com.brisolo.trellow.pluvo"_s).write();
    const QStringList elsewhere {mac.app(u"/opt/Far.app"_s).id(u"com.example.far"_s).write()};
    const AppCatalog::Listing expected {.installed = installed(), .owners = owners(elsewhere)};
    // Eight are the six numbered apps, .Quiet and Mine. The eleven owners are the six, Mine, Tool,
    // Safari, the bundle with the excluded ID, and Far.
    ASSERT_EQ(expected.installed.size(), 8);
    ASSERT_EQ(expected.owners.size(), 11);
    // Building the expected lists has already read the bundles, so the record is emptied to count
    // only what `listing` reads.
    reader.asked.clear();

    const AppCatalog::Listing listing
        = AppCatalog::listing(appDirs, u"com.brisolo.trellow.pluvo"_s, elsewhere, reader, mac.systemRoot());

    EXPECT_EQ(listing, expected);
    QStringList asked = reader.asked;
    asked.sort();
    QStringList once = asked;
    once.removeDuplicates();
    EXPECT_EQ(asked, once);
    // Seven bundles are in both lists, so 8 + 11 - 7 = 12 different ones, where two separate calls
    // would read 19.
    EXPECT_EQ(asked.size(), 12);
}
