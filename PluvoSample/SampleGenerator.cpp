/*
 * Fills a sample Mac with invented applications and the files such applications leave behind. The
 * number of an app decides nearly everything about it: it becomes a Plan, the plan feeds a
 * SampleApp builder, and once the bundle is written the same plan names its leftovers. Remainders
 * of that number pick the optional features, so neighbouring apps differ in a repeatable way. Only
 * the last-used dates come from a seeded random generator. System apps and the remains of removed
 * apps follow at the end and are not in the returned list.
 */
#include "SampleGenerator.h"

#include <QRandomGenerator>

#include <array>

using namespace Qt::StringLiterals;

namespace SampleGenerator {

namespace Config {

// Plain char16_t pointers keep the tables constexpr, which QString members would not allow;
// planFor converts them.
struct Vendor {
    // The middle part of the bundle identifier; planFor puts "com." in front.
    const char16_t *domain;
    const char16_t *folder;
    const char16_t *team;
};

constexpr std::array vendors {
    Vendor {u"nimbuslabs", u"Nimbus Labs", u"N1MBU5LAB2"},
    Vendor {u"fernwood", u"Fernwood", u"FERNW00D77"},
    Vendor {u"quillsoft", u"Quillsoft", u"QU1LL50FT3"},
    Vendor {u"tidepool", u"Tidepool", u"T1DEP00L88"},
    Vendor {u"lanternhq", u"Lantern", u"LANTERN4HQ"},
    Vendor {u"orbitworks", u"Orbit Works", u"0RB1TW0RK5"},
    Vendor {u"pebblebyte", u"Pebblebyte", u"PEBB1EBYTE"},
    Vendor {u"saltmarsh", u"Saltmarsh", u"5A1TMAR5H9"},
    Vendor {u"kestrel", u"Kestrel", u"KE5TREL123"},
    Vendor {u"brightfield", u"Brightfield", u"BR1GHTF1E1"},
    Vendor {u"cobaltbay", u"Cobalt Bay", u"C0BA1TBAY6"},
    Vendor {u"hanbit", u"Hanbit Soft", u"HANB1T50FT"},
};

struct AppName {
    const char16_t *name;
    const char16_t *slug;
};

// The 36 names are three times the 12 vendors, so a repeated name stays with its vendor: app 36 is
// again name 0 and vendor 0. With 37 names, "Cloudnote 2" would be app 37 and fall to vendor 1,
// Fernwood.
constexpr std::array appNames {
    AppName {u"Cloudnote", u"cloudnote"},
    AppName {u"Sketchbook Pro", u"sketchbook"},
    AppName {u"Mailroom", u"mailroom"},
    AppName {u"Tide Timer", u"tidetimer"},
    AppName {u"Lantern VPN", u"vpn"},
    AppName {u"Orbit FTP", u"ftp"},
    AppName {u"Pebble Paint", u"paint"},
    AppName {u"Salt Music", u"music"},
    AppName {u"Kestrel Mail", u"mail"},
    AppName {u"Field Notes", u"fieldnotes"},
    AppName {u"Cobalt Terminal", u"terminal"},
    AppName {u"한빛 사전", u"dictionary"},
    AppName {u"Cloudnote Mini", u"cloudnote-mini"},
    AppName {u"Fern Reader", u"reader"},
    AppName {u"Quill Writer", u"writer"},
    AppName {u"Tidepool Sync", u"sync"},
    AppName {u"Lantern Backup", u"backup"},
    AppName {u"Orbit Remote", u"remote"},
    AppName {u"Pebble Photos", u"photos"},
    AppName {u"Salt Radio", u"radio"},
    AppName {u"Kestrel Calendar", u"calendar"},
    AppName {u"Brightside", u"brightside"},
    AppName {u"Cobalt Code", u"code"},
    AppName {u"한빛 메모", u"memo"},
    AppName {u"Nimbus Drive", u"drive"},
    AppName {u"Fern Books", u"books"},
    AppName {u"Quill Slides", u"slides"},
    AppName {u"Tide Charts", u"charts"},
    AppName {u"Lantern Keys", u"keys"},
    AppName {u"Orbit Chat", u"chat"},
    AppName {u"Pebble Scan", u"scan"},
    AppName {u"Salt Podcasts", u"podcasts"},
    AppName {u"Kestrel Tasks", u"tasks"},
    AppName {u"Bright Maps", u"maps"},
    AppName {u"Cobalt DB", u"database"},
    AppName {u"한빛 번역", u"translator"},
};

constexpr int daysInYear = 365;

} // namespace Config

namespace {

// The members must stay in this order, because planFor fills them with designated initializers.
struct Plan {
    QString name;
    QString bundleID;
    QString team;
    QString vendorFolder;
    // A macOS path, not yet placed under the sample's root; it may start with "~/" for the home
    // folder.
    QString location;
    QStringList groups;
    bool sandboxed = false;
};

// Past the table, names repeat with a number: "Cloudnote 2", com.nimbuslabs.cloudnote2.
Plan planFor(int index)
{
    // Counts how often the name table has been used up. App 40 is in round 1, so it takes name 4
    // with the number 2: "Lantern VPN 2".
    const int round = index / int(Config::appNames.size());
    const Config::Vendor &vendor = Config::vendors[index % Config::vendors.size()];
    const Config::AppName &appName = Config::appNames[index % Config::appNames.size()];
    const QString number = round == 0 ? QString() : QString::number(round + 1);
    const QString baseName = QString::fromUtf16(appName.name);
    const QString name = round == 0 ? baseName : baseName + u' ' + number;
    const QString domain = u"com."_s + QString::fromUtf16(vendor.domain);
    Plan result {
        .name = name,
        .bundleID = domain + u'.' + QString::fromUtf16(appName.slug) + number,
        .team = QString::fromUtf16(vendor.team),
        .vendorFolder = QString::fromUtf16(vendor.folder),
        .sandboxed = index % 2 == 0,
    };
    // The identifier holds the vendor and not the app, so apps of one vendor share it: 0, 12 and
    // 24 all belong to Nimbus Labs and name the same group.
    if (index % 4 == 0)
        result.groups.append(result.team + u'.' + domain + u".shared"_s);
    // This group belongs to one app alone. App 0, like every twentieth, is in both kinds.
    if (index % 5 == 0)
        result.groups.append(u"group."_s + result.bundleID);
    // Only the first apps go to unusual folders, so a sample needs at least four apps to cover
    // each location.
    switch (index) {
    case 1:
        result.location = u"/Applications/"_s + result.vendorFolder + u'/' + name + u".app"_s;
        break;
    case 2:
        result.location = u"~/Applications/"_s + name + u".app"_s;
        break;
    case 3:
        result.location = u"/Applications/Utilities/"_s + name + u".app"_s;
        break;
    default:
        result.location = u"/Applications/"_s + name + u".app"_s;
    }
    return result;
}

void addNested(SampleApp &app, const Plan &plan, int count)
{
    for (int i = 0; i < count; ++i) {
        // The kinds take turns, and the number grows after each full turn: bundles 0 to 2 have
        // none, 3 to 5 get "2", 6 to 8 get "3". This keeps the paths and identifiers within one
        // app distinct.
        const QString suffix = i < 3 ? QString() : QString::number(i / 3 + 1);
        switch (i % 3) {
        case 0:
            app.loginItem(plan.name + u" Helper"_s + suffix, plan.bundleID + u".helper"_s + suffix);
            break;
        case 1:
            app.extension(plan.name + u" Widget"_s + suffix, plan.bundleID + u".widget"_s + suffix);
            break;
        default:
            app.xpcService(u"Renderer"_s + suffix, plan.bundleID + u".renderer"_s + suffix);
        }
    }
}

void addLeftovers(const SampleMac &mac, const Plan &plan, int index, const SampleShape &shape, const QString &bundle)
{
    const qint64 bytes = shape.bytesPerFile * shape.filesPerLeftover;
    const int files = shape.filesPerLeftover;
    const QString &id = plan.bundleID;

    // Some leftovers are filed under the app's name and others under its bundle identifier, so
    // neither alone finds them all.
    mac.userFolder(u"Application Support"_s, plan.name, bytes, files);
    mac.userFolder(u"Caches"_s, id, bytes * 2, files);
    mac.plist(mac.userLibrary(u"Preferences/"_s + id + u".plist"_s),
        QVariantMap {{u"NSWindowFrame"_s, u"120 80 960 640 0 0 1440 875"_s}, {u"LaunchCount"_s, index + 3}},
        index % 3 == 0 ? PropertyList::Format::binary : PropertyList::Format::xml);
    mac.userFolder(u"Saved Application State"_s, id + u".savedState"_s, shape.bytesPerFile, 1);
    if (index % 3 == 1)
        mac.userFile(u"Preferences/ByHost"_s, SampleMac::byHostName(id), shape.bytesPerFile / 4);
    if (index % 2 == 1)
        mac.userFolder(u"HTTPStorages"_s, id, shape.bytesPerFile, 1);
    if (index % 4 == 1)
        mac.userFolder(u"WebKit"_s, id, bytes, files);
    if (index % 3 == 2)
        mac.userFolder(u"Logs"_s, plan.name, shape.bytesPerFile, 1);
    if (index % 4 == 3)
        mac.userFile(u"Cookies"_s, id + u".binarycookies"_s, shape.bytesPerFile / 2);
    // Sandboxed apps have even numbers, so the inner test gives every second one of them a scripts
    // folder too.
    if (plan.sandboxed) {
        mac.userFolder(u"Containers"_s, id, bytes * 3, files);
        if (index % 4 == 0)
            mac.userFolder(u"Application Scripts"_s, id, 0, 0);
    }
    for (const QString &group : plan.groups)
        mac.userFolder(u"Group Containers"_s, group, bytes, files);

    // This agent gives its program as the first of the arguments, and the program lies in the
    // user's Library, outside the bundle.
    if (index % 5 == 1) {
        mac.userLaunchAgent(id + u".updater"_s,
            {.programArguments
                = {mac.userLibrary(u"Application Support/"_s + plan.name + u"/Updater"_s), u"--background"_s}});
    }
    // The path repeats the name addNested gives its first login item, so the two must change
    // together. The item is in the bundle only when nestedPerApp is at least 1.
    if (index % 6 == 3) {
        const QString helper = bundle + u"/Contents/Library/LoginItems/"_s + plan.name
            + u" Helper.app/Contents/MacOS/"_s + plan.name + u" Helper"_s;
        mac.userLaunchAgent(id + u".helper"_s, {.program = helper});
    }
    if (index % 7 == 0) {
        const QString daemon = id + u".daemon"_s;
        const QString tool = mac.systemFile(u"PrivilegedHelperTools"_s, daemon, shape.bytesPerFile);
        // The key is written in both of its forms: a single string for apps 0, 14 and 28, a list
        // for 7 and 21.
        const QVariant associated = index % 14 == 0 ? QVariant(id) : QVariant(QStringList {id});
        mac.systemLaunchDaemon(daemon, {.program = tool, .associatedBundleIdentifiers = associated});
        mac.systemFolder(u"Application Support"_s, plan.vendorFolder, bytes, files);
    }
}

void addSystemApps(const SampleMac &mac)
{
    mac.app(u"/System/Applications/Calculator.app"_s).id(u"com.apple.calculator"_s).name(u"Calculator"_s).write();
    mac.app(u"/System/Applications/Utilities/Terminal.app"_s).id(u"com.apple.Terminal"_s).name(u"Terminal"_s).write();
    mac.app(u"/System/Applications/Safari.app"_s).id(u"com.apple.Safari"_s).name(u"Safari"_s).write();
    mac.symlink(u"/Applications/Safari.app"_s, u"/System/Applications/Safari.app"_s);
}

// What removed apps left: an app lying in the Mac's own Trash, which still owns its items, and
// one that is gone for good, whose items are the orphans.
void addOrphans(const SampleMac &mac, const SampleShape &shape)
{
    const qint64 bytes = shape.bytesPerFile * shape.filesPerLeftover;
    // No app with this identifier is written, so these three items are orphans. The identifier is
    // spelled with a small and a capital S.
    mac.userFolder(u"Caches"_s, u"com.oldvendor.sketcher"_s, bytes, shape.filesPerLeftover);
    mac.userFile(u"Preferences"_s, u"com.oldvendor.Sketcher.plist"_s, shape.bytesPerFile / 4);
    mac.userFolder(u"Saved Application State"_s, u"com.oldvendor.sketcher.savedState"_s, shape.bytesPerFile);
    mac.userFolder(u"Caches"_s, u"com.oldvendor.retired"_s, bytes, shape.filesPerLeftover);
    mac.userFile(u"Preferences"_s, u"com.oldvendor.retired.plist"_s, shape.bytesPerFile / 4);
    mac.userFolder(u"Application Support"_s, u"Retired App"_s, bytes, shape.filesPerLeftover);
    // Shares its identifier with the "retired" items above and its name with the Application
    // Support folder, which ties them to the app in the Trash.
    mac.app(u"~/.Trash/Retired App.app"_s).id(u"com.oldvendor.retired"_s).name(u"Retired App"_s).write();
}

} // namespace

QStringList generate(const SampleMac &mac, const SampleShape &shape)
{
    // Apps draw from one sequence in turn, so an added or dropped draw changes the dates of the
    // apps after it.
    QRandomGenerator random(shape.seed);
    QStringList bundles;
    mac.folder(u"/Applications"_s);
    mac.folder(u"/Applications/Utilities"_s);
    mac.folder(u"~/Applications"_s);
    for (int index = 0; index < shape.apps; ++index) {
        const Plan plan = planFor(index);
        SampleApp app = mac.app(plan.location);
        app.id(plan.bundleID).name(plan.name).team(plan.team).payload(shape.bytesPerFile * (1 + index % 5));
        if (!plan.groups.isEmpty())
            app.groups(plan.groups);
        if (index % 3 == 0)
            app.binaryPlist();
        // The helper identifier and the remainder must match the daemon that addLeftovers
        // installs.
        if (index % 7 == 0)
            app.privileged({plan.bundleID + u".daemon"_s});
        if (!shape.iconFile.isEmpty())
            app.info(u"CFBundleIconFile"_s, shape.iconFile);
        addNested(app, plan, shape.nestedPerApp);
        // The upper bound is exclusive, hence the added one: 0 to 365 days. It is drawn even for
        // an app that gets no date.
        const int daysAgo = int(random.bounded(Config::daysInYear + 1));
        // Apps 8, 17, 26 and so on carry no last-used date.
        if (index % 9 != 8)
            app.lastUsed(shape.today.addDays(-daysAgo).addSecs(-int(random.bounded(86400))));
        const QString bundle = app.write();
        // The position in the list equals the app's number, which DemoMac relies on when it picks
        // apps by index.
        bundles.append(bundle);
        if (shape.leftovers)
            addLeftovers(mac, plan, index, shape, bundle);
    }
    addSystemApps(mac);
    if (shape.leftovers)
        addOrphans(mac, shape);
    return bundles;
}

} // namespace SampleGenerator
