/*
 * Writes a set of apps and user items to a sample Mac and returns them with the answer expected
 * for each item. The apps come first, since an item's answer depends on which other apps are
 * installed. The table then creates each item while it is being filled in, and keeps its path
 * beside the expected app, rule and key. Rows with three empty values are traps that must be
 * related to no app.
 */
#include "RelatedTree.h"

using namespace Qt::StringLiterals;

RelatedTree RelatedTree::write(const SampleMac &mac)
{
    RelatedTree tree;
    const auto app = [&](const QString &name, const QString &bundleID) {
        SampleApp bundle = mac.app(u"/Applications/"_s + name + u".app"_s);
        // Only App Name gets a team, so the items that start with ABCDE12345 can belong to one app
        // only.
        bundle.id(bundleID).name(name);
        if (name == u"App Name")
            bundle.team(u"ABCDE12345"_s);
        // A framework's service that apps of many makers embed alike joins none of them.
        if (name == u"App Name" || name == u"Zed")
            bundle.xpcService(u"Installer"_s, u"org.sparkle-project.InstallerLauncher"_s);
        tree.bundles.append(bundle.write());
    };
    app(u"App Name"_s, u"com.maker.app"_s);
    // Three apps share com.duet, so the maker alone cannot decide between them. The identifier
    // com.duet.writer.pro also continues com.duet.writer, which tests that the longer match wins.
    app(u"Duet Writer"_s, u"com.duet.writer"_s);
    app(u"Duet Reader"_s, u"com.duet.reader"_s);
    app(u"Duet Writer Pro"_s, u"com.duet.writer.pro"_s);
    // The identifier starts with a framework's prefix, so com.electron must not be taken for the
    // maker of this app.
    app(u"Chat"_s, u"com.electron.chat"_s);
    // The name has only three letters, too short to claim "Zed Notes" by its beginning.
    app(u"Zed"_s, u"com.zedsoft.zed"_s);

    const auto folder = [&](const QString &location, const QString &name) { return mac.userFolder(location, name); };
    const auto file = [&](const QString &location, const QString &name) { return mac.userFile(location, name); };
    // These are the rule names that the cases expect, spelled exactly as they are compared.
    const QString id = u"identifierContinued"_s;
    const QString maker = u"sameMaker"_s;
    const QString team = u"sameTeam"_s;
    const QString makerFolder = u"makerFolder"_s;
    const QString name = u"nameContinued"_s;
    const QString subject = u"App Name"_s;
    // The key is the part that matched, in the app's own spelling for identifiers and names:
    // com.maker.App.SavedState still expects com.maker.app, and appname-cli expects "App Name".
    // Maker folders expect the lower-case "maker". com.duet.Writer.Pro.helper continues two
    // installed identifiers and goes to the longer one, Duet Writer Pro. com.duet.writer.pro.plist
    // also continues com.duet.writer, but it carries the identifier of another installed app, so
    // it is offered to none. The last row lies in Documents, where even a matching name must not
    // count.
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
        {"the maker's container", folder(u"Containers"_s, u"com.maker.browser-support"_s), subject, maker,
            u"com.maker"_s},
        {"the maker's scripts", folder(u"Application Scripts"_s, u"com.maker.browser-support"_s), subject, maker,
            u"com.maker"_s},
        {"the maker's preferences", file(u"Preferences"_s, u"com.maker.Viewer.plist"_s), subject, maker,
            u"com.maker"_s},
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
        {"a framework prefix", folder(u"Containers"_s, u"com.electron.other"_s), {}, {}, {}},
        {"a framework's folder", folder(u"Application Support"_s, u"Electron"_s), {}, {}, {}},
        {"a three-letter app name", folder(u"Application Support"_s, u"Zed Notes"_s), {}, {}, {}},
        {"the maker of an app not installed", folder(u"Application Support"_s, u"Othermaker"_s), {}, {}, {}},
        {"the app's name in Documents", mac.folder(u"~/Documents/App Name Notes"_s), {}, {}, {}},
    };
    return tree;
}
