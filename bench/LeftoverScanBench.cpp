// Scanning every application of a crowded Mac against a baseline that only lists the seventeen
// Library folders once per application, on the same tree, interleaved.

#include "Leftovers/LeftoverFinder.h"
#include "SampleMac.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int apps = 300;
// The 300 applications bring 20 entries each and the shared groups 40 more, 6,040 in all, so
// 13,960 unrelated items make up the rest.
constexpr int libraryEntries = 20'000;
constexpr int rounds = 3;
} // namespace Config

struct Tree {
    QList<AppIdentity> apps;
    int entries = 0;
};

// Writes the bundles and fills the Library: each application's own items under every form of
// name, launch agents and daemons, shared groups, and unrelated items until the entry count is met.
Tree generate(const SampleMac &mac)
{
    // A fixed seed repeats the same picks on each run with the same standard library, so separate
    // runs time the same tree.
    std::mt19937 random(7);
    // The bound is exclusive: pick(2) gives 0 or 1, and pick(size) is a valid index as long as the
    // list is not empty.
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    Tree tree;
    for (int i = 0; i < Config::apps; ++i) {
        // Forty vendor prefixes are spread by remainder: application 47 becomes com.vendor7.app47,
        // next to com.vendor7.app7 and com.vendor7.app87, so many identifiers differ only in their
        // last part.
        const QString id = u"com.vendor%1.app%2"_s.arg(i % 40).arg(i);
        AppIdentity app {.bundleID = id, .name = u"App %1"_s.arg(i)};
        app.nestedBundleIDs = {id + u".helper"_s, id + u".widget"_s};
        // The first group is common to a vendor's applications, the second belongs to one
        // application. Application 47 gets VENDOR0007XX.com.vendor7.shared and
        // group.com.vendor7.app47. The code below picks them by position, so the order matters.
        app.appGroups
            = {u"VENDOR%1XX.com.vendor%2.shared"_s.arg(i % 40, 4, 10, QChar(u'0')).arg(i % 40), u"group."_s + id};
        app.url = mac.app(u"/Applications/App %1.app"_s.arg(i)).id(id).name(app.name).write();
        tree.apps.append(app);
    }
    const auto entry = [&](const QString &location, const QString &name) {
        mac.userFile(location, name);
        ++tree.entries;
    };
    for (const AppIdentity &app : std::as_const(tree.apps)) {
        const QString &id = app.bundleID;
        entry(u"Application Support"_s, app.name);
        entry(u"Application Support"_s, id);
        entry(u"Caches"_s, id);
        entry(u"Caches"_s, id + u".ShipIt"_s);
        entry(u"Caches"_s, app.name + u"-updater"_s);
        entry(u"Preferences"_s, id + u".plist"_s);
        entry(u"Preferences"_s, id + u".helper.plist"_s);
        entry(u"Preferences/ByHost"_s, SampleMac::byHostName(id));
        entry(u"Containers"_s, id);
        entry(u"Containers"_s, id + u".widget"_s);
        entry(u"Group Containers"_s, app.appGroups.at(1));
        entry(u"Application Scripts"_s, id);
        entry(u"Saved Application State"_s, id + u".savedState"_s);
        entry(u"HTTPStorages"_s, id);
        entry(u"WebKit"_s, id);
        entry(u"Cookies"_s, id + u".binarycookies"_s);
        entry(u"Logs"_s, app.name);
        mac.userLaunchAgent(id + u".helper"_s, {.program = app.url + u"/Contents/MacOS/helper"_s});
        mac.systemLaunchDaemon(id + u".daemon"_s, {.associatedBundleIdentifiers = QStringList {id}});
        mac.systemFile(u"PrivilegedHelperTools"_s, id + u".daemon"_s);
        // The agent, the daemon and its helper tool do not go through entry(), so they are counted
        // here.
        tree.entries += 3;
    }
    // The first 40 applications have 40 different vendors, so each shared group is created and
    // counted once. This needs Config::apps to be at least 40.
    for (int g = 0; g < 40; ++g)
        entry(u"Group Containers"_s, tree.apps.at(g).appGroups.at(0));
    const QStringList locations = LeftoverFinder::userLocations();
    // n is part of each name, so names stay unique even when the picks repeat and every pass adds
    // a new item to the count.
    for (int n = 0; tree.entries < Config::libraryEntries; ++n) {
        const QString location = locations.at(pick(int(locations.size())));
        entry(location, u"org.unrelated%1.tool%2"_s.arg(pick(500)).arg(n) + (pick(2) ? u".plist"_s : QString()));
    }
    return tree;
}

// Walks each location one level deep under the finder's own roots and matches nothing, which
// leaves the bare cost of listing. A folder that does not exist adds nothing to the sum.
qint64 listEveryLocation(const LeftoverFinder &finder)
{
    qint64 names = 0;
    QStringList folders;
    for (const QString &location : LeftoverFinder::userLocations())
        folders.append(finder.home + u"/Library/"_s + location);
    for (const QString &location : LeftoverFinder::systemLocations())
        folders.append(finder.systemLibrary + u'/' + location);
    for (const QString &folder : std::as_const(folders)) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            names += it.fileName().size() > 0;
        }
    }
    return names;
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    std::printf("generating %d apps and %d Library entries...\n", Config::apps, Config::libraryEntries);
    const Tree tree = generate(mac);
    const LeftoverFinder finder {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true};

    qint64 found = 0;
    qint64 listed = 0;
    QList<qint64> scanTimes;
    QList<qint64> listTimes;
    for (int round = 0; round <= Config::rounds; ++round) {
        // Listing and scan alternate per application, so that both see the same load and cache.
        qint64 listing = 0;
        qint64 scanning = 0;
        for (qsizetype i = 0; i < tree.apps.size(); ++i) {
            // The copy and the removal come before the timer starts, so building the list of other
            // applications is charged to neither side.
            QList<AppIdentity> others = tree.apps;
            others.removeAt(i);
            QElapsedTimer timer;
            timer.start();
            listed += listEveryLocation(finder);
            listing += timer.nsecsElapsed();
            // The listing time is already stored, so restarting from zero leaves only the scan in
            // the next reading.
            timer.restart();
            found += finder.scan(tree.apps.at(i), others).items.size();
            scanning += timer.nsecsElapsed();
        }
        if (round == 0)
            continue; // warms the caches
        listTimes.append(listing);
        scanTimes.append(scanning);
        std::printf("round %d: baseline %.3f s, scans %.3f s, ratio %.2fx\n", round, listing / 1e9, scanning / 1e9,
            double(scanning) / double(listing));
    }
    std::sort(listTimes.begin(), listTimes.end());
    std::sort(scanTimes.begin(), scanTimes.end());
    // With three kept rounds this is index 1, the middle value. Each list is sorted on its own, so
    // the two medians may come from different rounds.
    const qint64 listMedian = listTimes.at(listTimes.size() / 2);
    const qint64 scanMedian = scanTimes.at(scanTimes.size() / 2);
    // found also includes the warm-up round, hence the division by four rounds rather than three.
    std::printf("%d apps, %d Library entries, %lld items found per round\n", Config::apps, tree.entries,
        static_cast<long long>(found / (Config::rounds + 1)));
    std::printf("median: baseline %.3f s, scans %.3f s\n", listMedian / 1e9, scanMedian / 1e9);
    std::printf("scan / listing ratio: %.2fx (target at most 3x)\n", double(scanMedian) / double(listMedian));
    // The exit code only tells whether the baseline listed anything; missing the target ratio does
    // not change it.
    return listed > 0 ? 0 : 1;
}
