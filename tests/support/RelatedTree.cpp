/*
 * Builds one sample Mac home and, with it, the table of answers expected for the items in it.
 * Installed bundles are written first, then the trashed ones, then the library items, which come
 * into being as the rows of the table are evaluated. All rows share that one tree, so an app or
 * item added for one row can change the right answer for another. The result carries the bundles,
 * the trashed apps and the cases together.
 */
#include "RelatedTree.h"

using namespace Qt::StringLiterals;

RelatedTree RelatedTree::write(const SampleMac &mac)
{
    RelatedTree tree;
    // Writes an app under /Applications and lists it as installed. The name also picks the extras:
    // App Name gets a team, and App Name and Zed get the same embedded service. Two holders are
    // needed, because the row for "org.sparkle-project.InstallerLauncher-logs" expects no owner on
    // account of their tie.
    const auto app = [&](const QString &name, const QString &bundleID) {
        SampleApp bundle = mac.app(u"/Applications/"_s + name + u".app"_s);
        bundle.id(bundleID).name(name);
        // This team has to equal the prefix of "ABCDE12345.com.maker.shared" and
        // "ABCDE12345.maker", whose rows expect App Name by its team.
        if (name == u"App Name")
            bundle.team(u"ABCDE12345"_s);
        // A framework's service that apps of many makers embed alike joins none of them.
        if (name == u"App Name" || name == u"Zed")
            bundle.xpcService(u"Installer"_s, u"org.sparkle-project.InstallerLauncher"_s);
        tree.bundles.append(bundle.write());
    };
    // No other installed app has an identifier under com.maker, so "com.maker.shared-data" and a
    // folder called "Maker" can be expected to belong to App Name. A second com.maker app here
    // would make the prefix ambiguous, as it is for the Duet apps.
    app(u"App Name"_s, u"com.maker.app"_s);
    // Three apps share com.duet, so "com.duet.sync" and the folder "Duet" belong to none of them.
    // Duet Writer Pro also extends the identifier of Duet Writer: "com.duet.Writer.Pro.helper"
    // continues both com.duet.writer and com.duet.writer.pro, and the longer one must win,
    // whatever the case of the letters.
    app(u"Duet Writer"_s, u"com.duet.writer"_s);
    app(u"Duet Reader"_s, u"com.duet.reader"_s);
    app(u"Duet Writer Pro"_s, u"com.duet.writer.pro"_s);
    // Chat carries a framework's prefix and a common word as its name. Neither may draw items to
    // it: "com.electron.other" and "chat.rocketish.app" are expected as leftovers under their own
    // identifiers, and "Chat Backups" has no owner.
    app(u"Chat"_s, u"com.electron.chat"_s);
    app(u"Zed"_s, u"com.zedsoft.zed"_s);
    // Writes a bundle without listing it, so that installed and trashed apps can both use it. The
    // path is given apart from the name because one name can lie in several folders, as Quill Pad
    // and App Name do.
    const auto signedApp = [&](const QString &path, const QString &name, const QString &bundleID, const QString &team) {
        SampleApp bundle = mac.app(path);
        bundle.id(bundleID).name(name);
        // An empty team leaves the bundle without one, which is how the trashed apps and many of
        // the installed ones are written.
        if (!team.isEmpty())
            bundle.team(team);
        return bundle.write();
    };
    const auto installed = [&](const QString &name, const QString &bundleID, const QString &team = {}) {
        tree.bundles.append(signedApp(u"/Applications/"_s + name + u".app"_s, name, bundleID, team));
    };
    // Two teams under io.gitlab show that the prefix is a host and not a maker, so the maker is
    // read one label deeper. "io.gitlab.alice.shared" goes to Gitnote through io.gitlab.alice,
    // while "io.gitlab.carol.tool" goes to neither app and forms its own group.
    installed(u"Gitnote"_s, u"io.gitlab.alice.gitnote"_s, u"AAAAA11111"_s);
    installed(u"Lab Viewer"_s, u"io.gitlab.bob.labviewer"_s, u"BBBBB22222"_s);
    // Different teams under org.mozilla again, but here "org.mozilla.updater" and the folder
    // "Mozilla" are expected to have neither an owner nor a group.
    installed(u"Firefox"_s, u"org.mozilla.firefox"_s, u"MOZILLA123"_s);
    installed(u"Foxling"_s, u"org.mozilla.foxling"_s, u"FOXLING123"_s);
    // One name begins the other. "Recall Cleaner" without its space is the second app's name, so
    // it must not count as Recall continued, whereas "Recall Backups" does. "RecallCleaner
    // Backups" continues both names and goes to the longer.
    installed(u"Recall"_s, u"com.recall.mac"_s);
    installed(u"RecallCleaner"_s, u"com.cleanerco.recallcleaner"_s);
    // The maker word of com.super.wave also begins the name SuperDisk!, so "Super", "SuperDisk"
    // and "Super Disk Log.txt" must not go to Superwave. The exclamation mark makes the app's name
    // differ from its folder's.
    installed(u"Superwave"_s, u"com.super.wave"_s);
    installed(u"SuperDisk!"_s, u"com.diskworks.superdisk"_s);
    // The main app, com.stone.app, is written to the Trash further down. Its folder and
    // preferences must neither pass to this service through com.stone nor be reported as
    // leftovers.
    installed(u"StoneService"_s, u"com.stone.service"_s);
    // "Pixa" is both the maker word of com.pixa.pixa2 and the start of both names, yet the "Pixa"
    // logs belong to neither app. The caches named "com.pixa.pixa" form a group of their own.
    installed(u"Pixa 2"_s, u"com.pixa.pixa2"_s);
    installed(u"Pixa Classic"_s, u"com.pixaclassic.app"_s);
    installed(u"Snapcap"_s, u"com.vidco.snapcap"_s);
    // Inkly's maker word is inkworks. Sketchpad is there to have data put inside two of the three
    // "Inkworks" folders, which takes those two away from Inkly.
    installed(u"Inkly"_s, u"com.inkworks.inkly"_s);
    installed(u"Sketchpad"_s, u"com.sketchpad.mac"_s);
    // The common team ties com.alphaco and net.betaware to one maker with two apps, so
    // "com.alphaco.shared" and the folder "Betaware" cannot be given to one of them.
    installed(u"Alpha Tool"_s, u"com.alphaco.tool"_s, u"TEAMALPHA1"_s);
    installed(u"Beta Tool"_s, u"net.betaware.tool"_s, u"TEAMALPHA1"_s);
    installed(u"Quill Pad"_s, u"com.quillco.pad"_s);
    // The same name under a second identifier and in the user's own Applications folder makes
    // "Quill Pad Backups" ambiguous, so its row expects no owner.
    tree.bundles.append(signedApp(u"~/Applications/Quill Pad.app"_s, u"Quill Pad"_s, u"org.padworks.quillpad"_s, {}));
    // An updater's old copy of App Name lies in the Trash beside two apps gone from the list.
    for (const auto &[name, bundleID] : {std::pair {u"Stone"_s, u"com.stone.app"_s},
             {u"Binned"_s, u"com.binnedco.app"_s}, {u"App Name"_s, u"com.maker.app"_s}})
        tree.trashed.append(signedApp(u"~/.Trash/"_s + name + u".app"_s, name, bundleID, {}));
    // Covers the second Trash location. Tossed must still own "com.tossedco.tossed" and its
    // helper's preferences, so neither is expected as a leftover.
    tree.trashed.append(
        signedApp(u"~/.local/share/Trash/files/Tossed.app"_s, u"Tossed"_s, u"com.tossedco.tossed"_s, {}));

    // Both helpers create the item and hand back its path, so a row of the table makes the very
    // item it describes.
    const auto folder = [&](const QString &location, const QString &name) { return mac.userFolder(location, name); };
    const auto file = [&](const QString &location, const QString &name) { return mac.userFile(location, name); };
    const QString id = u"identifierContinued"_s;
    const QString maker = u"sameMaker"_s;
    const QString team = u"sameTeam"_s;
    const QString makerFolder = u"makerFolder"_s;
    const QString name = u"nameContinued"_s;
    // Stands twice in the rows for a continued name: once as the owning app and once as the
    // matched text, since there the match is the app's own name.
    const QString subject = u"App Name"_s;
    // A row holds a label, the item's path, the owning app, the relation, the text that matched
    // and, for leftovers, the identifier they are grouped under. "com.maker.app-launcher" gives
    // App Name, identifierContinued and com.maker.app; "com.maker.sibling-launcher" names no app
    // and is grouped under com.maker.sibling. A row with neither an app nor a group means that the
    // item must be left unclaimed. No row has both.
    tree.cases = {
        {"identifier and a dash", folder(u"Caches"_s, u"com.maker.app-launcher"_s), subject, id, u"com.maker.app"_s},
        {"a helper's preferences", file(u"Preferences"_s, u"com.maker.app.helper.plist"_s), subject, id,
            u"com.maker.app"_s},
        {"a document type's preferences", file(u"Preferences"_s, u"com.maker.app.pdf.plist"_s), subject, id,
            u"com.maker.app"_s},
        {"a window's saved state", folder(u"Saved Application State"_s, u"com.maker.app-Preferences.savedState"_s),
            subject, id, u"com.maker.app"_s},
        {"saved state in another case", folder(u"Saved Application State"_s, u"com.maker.App.SavedState"_s), subject,
            id, u"com.maker.app"_s},
        {"updater folder in another case", folder(u"Caches"_s, u"com.maker.app.Shipit"_s), subject, id,
            u"com.maker.app"_s},
        {"the maker's container", folder(u"Containers"_s, u"com.maker.shared-data"_s), subject, maker, u"com.maker"_s},
        {"the maker's scripts", folder(u"Application Scripts"_s, u"com.maker.LoginHelper"_s), subject, maker,
            u"com.maker"_s},
        {"a part of another app of the maker", folder(u"Containers"_s, u"com.maker.browser-support"_s), {}, {}, {},
            u"com.maker.browser-support"_s},
        {"a removed sibling's launcher", folder(u"Caches"_s, u"com.maker.sibling-launcher"_s), {}, {}, {},
            u"com.maker.sibling"_s},
        {"the maker's own preferences", file(u"Preferences"_s, u"com.maker.plist"_s), subject, maker, u"com.maker"_s},
        {"the team's group container", folder(u"Group Containers"_s, u"ABCDE12345.com.maker.shared"_s), subject, team,
            u"ABCDE12345"_s},
        {"the team's scripts", folder(u"Application Scripts"_s, u"ABCDE12345.maker"_s), subject, team, u"ABCDE12345"_s},
        {"the maker's support folder", folder(u"Application Support"_s, u"Maker"_s), subject, makerFolder, u"maker"_s},
        {"the maker's caches", folder(u"Caches"_s, u"Maker"_s), subject, makerFolder, u"maker"_s},
        {"the maker's logs", folder(u"Logs"_s, u"Maker"_s), subject, makerFolder, u"maker"_s},
        {"a log named after the app", file(u"Logs"_s, u"App Name Log.txt"_s), subject, name, subject},
        {"a version folder", folder(u"Application Support"_s, u"App Name 2.0"_s), subject, name, subject},
        {"the name without spaces", folder(u"Caches"_s, u"appname-cli"_s), subject, name, subject},
        {"old-style preferences", file(u"Preferences"_s, u"App Name Preferences"_s), subject, name, subject},
        {"a longer identifier of another app goes to it", folder(u"Caches"_s, u"com.duet.Writer.Pro.helper"_s),
            u"Duet Writer Pro"_s, id, u"com.duet.writer.pro"_s},

        {"another installed app's identifier", file(u"Preferences"_s, u"com.duet.writer.pro.plist"_s), {}, {}, {}},
        {"the folder of a maker with two apps", folder(u"Application Support"_s, u"Duet"_s), {}, {}, {}},
        {"an identifier of a maker with two apps", folder(u"Containers"_s, u"com.duet.sync"_s), {}, {}, {}},
        {"an app's folder inside a shared maker folder", folder(u"Application Support/Duet"_s, u"Duet Writer"_s), {},
            {}, {}},
        {"a framework prefix", folder(u"Containers"_s, u"com.electron.other"_s), {}, {}, {}, u"com.electron.other"_s},
        {"a framework's folder", folder(u"Application Support"_s, u"Electron"_s), {}, {}, {}},
        {"a three-letter app name", folder(u"Application Support"_s, u"Zed Notes"_s), {}, {}, {}},
        {"the maker of an app not installed", folder(u"Application Support"_s, u"Othermaker"_s), {}, {}, {}},
        {"the app's name in Documents", mac.folder(u"~/Documents/App Name Notes"_s), {}, {}, {}},

        // A sibling that is gone: its items name it, so they are its leftovers, one group.
        {"a removed sibling's preferences", file(u"Preferences"_s, u"com.maker.sibling.plist"_s), {}, {}, {},
            u"com.maker.sibling"_s},
        {"a removed sibling's helper", file(u"Preferences"_s, u"com.maker.sibling.helper.plist"_s), {}, {}, {},
            u"com.maker.sibling"_s},
        {"a removed sibling in another case", folder(u"Caches"_s, u"com.maker.Sibling"_s), {}, {}, {},
            u"com.maker.sibling"_s},
        {"another edition's preferences", file(u"Preferences"_s, u"com.maker.app.pro.plist"_s), {}, {}, {},
            u"com.maker.app.pro"_s},
        {"another edition's caches", folder(u"Caches"_s, u"com.maker.app-setapp"_s), {}, {}, {},
            u"com.maker.app-setapp"_s},
        {"another removed sibling", file(u"Preferences"_s, u"com.maker.Viewer.plist"_s), {}, {}, {},
            u"com.maker.Viewer"_s},
        {"a removed sibling behind the team", folder(u"Group Containers"_s, u"ABCDE12345.com.maker.notes"_s), {}, {},
            {}, u"com.maker.notes"_s},
        // A short, common word read as the first label of another maker's identifier.
        {"a common-word name as a first label", folder(u"Caches"_s, u"chat.rocketish.app"_s), {}, {}, {},
            u"chat.rocketish.app"_s},
        {"a common-word name continued", folder(u"Application Support"_s, u"Chat Backups"_s), {}, {}, {}},
        // A hosting prefix under which apps of two teams live.
        {"the own part of a hosting prefix", folder(u"Containers"_s, u"io.gitlab.alice.shared"_s), u"Gitnote"_s, maker,
            u"io.gitlab.alice"_s},
        {"another user's app under a hosting prefix", folder(u"Containers"_s, u"io.gitlab.carol.tool"_s), {}, {}, {},
            u"io.gitlab.carol.tool"_s},
        {"its helper", file(u"Preferences"_s, u"io.gitlab.carol.Tool.helper.plist"_s), {}, {}, {},
            u"io.gitlab.carol.tool"_s},
        {"that user's other removed app", folder(u"Caches"_s, u"io.gitlab.carol.notes"_s), {}, {}, {},
            u"io.gitlab.carol.notes"_s},
        {"that user's own folder", folder(u"Application Support"_s, u"io.gitlab.carol"_s), {}, {}, {},
            u"io.gitlab.carol"_s},
        {"the hosting prefix's word", folder(u"Application Support"_s, u"Gitlab"_s), {}, {}, {}},
        {"a part shared by a community's forks", folder(u"Caches"_s, u"org.mozilla.updater"_s), {}, {}, {}},
        {"a community's folder", folder(u"Application Support"_s, u"Mozilla"_s), {}, {}, {}},
        // A name continued into another product's name.
        {"a name continued into another app's name", folder(u"Application Support"_s, u"Recall Cleaner"_s), {}, {}, {}},
        {"a name going on with its own word", folder(u"Application Support"_s, u"Recall Backups"_s), u"Recall"_s, name,
            u"Recall"_s},
        {"settings under another identifier of the maker", file(u"Preferences"_s, u"com.recall.settings.plist"_s),
            u"Recall"_s, maker, u"com.recall"_s},
        {"a group named after an installed app", folder(u"Group Containers"_s, u"group.com.recall.mac"_s), {}, {}, {}},
        {"the platform's group in another case", folder(u"Group Containers"_s, u"group.com.Apple.notes"_s), {}, {}, {}},
        {"a name going on into another product", folder(u"Application Support"_s, u"Recall Studio"_s), {}, {}, {}},
        {"a name going on into another edition", folder(u"Logs"_s, u"Recall 3"_s), {}, {}, {}},
        {"the longer of two names continued", folder(u"Application Support"_s, u"RecallCleaner Backups"_s),
            u"RecallCleaner"_s, name, u"RecallCleaner"_s},
        {"a maker word continued into another app's name", folder(u"Application Support"_s, u"Super"_s), {}, {}, {}},
        {"another product's settings folder", folder(u"Application Support"_s, u"SuperDisk"_s), {}, {}, {}},
        {"another product's log under a maker word", file(u"Logs"_s, u"Super Disk Log.txt"_s), {}, {}, {}},
        {"another product of a maker prefix", file(u"Preferences"_s, u"com.super.disk.plist"_s), {}, {}, {},
            u"com.super.disk"_s},
        // A service beside its main app, which lies in the Trash and still owns its items.
        {"the main app's folder", folder(u"Application Support"_s, u"Stone"_s), {}, {}, {}},
        {"the main app's preferences", file(u"Preferences"_s, u"com.stone.app.plist"_s), {}, {}, {}},
        {"an app in the Mac's Trash", folder(u"Caches"_s, u"com.binnedco.app"_s), {}, {}, {}},
        {"an app in the freedesktop Trash", folder(u"Caches"_s, u"com.tossedco.tossed"_s), {}, {}, {}},
        {"its helper", file(u"Preferences"_s, u"com.tossedco.Tossed.helper.plist"_s), {}, {}, {}},
        // Two editions, and a capture tool beside its maker's editor.
        {"an older edition's logs", folder(u"Logs"_s, u"Pixa"_s), {}, {}, {}},
        {"an older edition's caches under the maker", folder(u"Caches"_s, u"com.pixa.pixa"_s), {}, {}, {},
            u"com.pixa.pixa"_s},
        {"the maker's removed editor", folder(u"Caches"_s, u"com.vidco.cutter"_s), {}, {}, {}, u"com.vidco.cutter"_s},
        // A maker folder with another app's data inside, and one without.
        {"a maker folder holding another app's folder", folder(u"Application Support"_s, u"Inkworks"_s), {}, {}, {}},
        {"a maker folder holding another app's log", folder(u"Logs"_s, u"Inkworks"_s), {}, {}, {}},
        {"a maker folder of its own", folder(u"Caches"_s, u"Inkworks"_s), u"Inkly"_s, makerFolder, u"inkworks"_s},
        // One team under two prefixes; one name from two makers; one identifier in the apps of two makers,
        // which only their tie keeps from either.
        {"a maker of a team with two prefixes", folder(u"Containers"_s, u"com.alphaco.shared"_s), {}, {}, {}},
        {"the other prefix's folder", folder(u"Application Support"_s, u"Betaware"_s), {}, {}, {}},
        {"a name two makers share", folder(u"Application Support"_s, u"Quill Pad Backups"_s), {}, {}, {}},
        {"a service two makers' apps embed, continued",
            folder(u"Caches"_s, u"org.sparkle-project.InstallerLauncher-logs"_s), {}, {}, {}},
        // Names of removed apps: an extension is no label, the platform in any case, two labels.
        {"an extension after a maker", file(u"Preferences"_s, u"org.lostmaker.plist"_s), {}, {}, {}},
        {"the platform in another case", file(u"Preferences"_s, u"com.Apple.Safari.plist"_s), {}, {}, {}},
        {"a two-label identifier behind a team", folder(u"Group Containers"_s, u"QWERT12345.com.lostco"_s), {}, {}, {}},
        {"a removed app's container", folder(u"Containers"_s, u"com.lostco.paint"_s), {}, {}, {},
            u"com.lostco.paint"_s},
        {"its preferences in another case", file(u"Preferences"_s, u"com.lostco.Paint.plist"_s), {}, {}, {},
            u"com.lostco.paint"_s},
        {"its helper's caches", folder(u"Caches"_s, u"com.lostco.paint-helper"_s), {}, {}, {}, u"com.lostco.paint"_s},
        {"its team's group container", folder(u"Group Containers"_s, u"QWERT12345.com.lostco.paint"_s), {}, {}, {},
            u"com.lostco.paint"_s},
        {"its application group", folder(u"Group Containers"_s, u"group.com.lostco.paint.shared"_s), {}, {}, {},
            u"com.lostco.paint"_s},
        {"its log", file(u"Logs"_s, u"com.lostco.paint.log"_s), {}, {}, {}, u"com.lostco.paint"_s},
    };
    // The row for Application Support has already made "Inkworks"; this puts a folder bearing
    // Sketchpad's name inside it. The "Inkworks" folder in Caches gets nothing, so it alone stays
    // with Inkly.
    mac.userFolder(u"Application Support/Inkworks"_s, u"Sketchpad"_s);
    // Here the foreign content is a file known by Sketchpad's identifier instead of its name, so
    // both ways of recognising another app's data are covered.
    mac.userFile(u"Logs/Inkworks"_s, u"com.sketchpad.mac.log"_s);
    return tree;
}
