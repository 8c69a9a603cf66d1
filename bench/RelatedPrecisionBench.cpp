// How exact the related rules and the orphans search are, on a generated Mac whose every Library
// item is written with the app (or maker) it truly belongs to: the share of the installed apps'
// items found by the fixed and related rules together, the related items offered to an app they
// are not of, and the share of the removed apps' identifier-shaped items listed as orphans, with
// the listed items that are not a removed app's, the groups that hold several apps' items and the
// apps split over several groups. Not a timing: it prints figures to compare rules by.

#include "Leftovers/LibrarySnapshot.h"
#include "Leftovers/OrphanFinder.h"
#include "Leftovers/RelatedClaims.h"
#include "Removal/SafetyGuard.h"
#include "SampleMac.h"

#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int makers = 120;
constexpr unsigned seed = 29;
constexpr int several = -2; ///< an item that several apps write alike: offering it to one is not wrong
constexpr double foundAim = 95.0;
constexpr double listedAim = 90.0;
} // namespace Config

enum class State { installed, removed, trashed };

struct App {
    AppIdentity identity;
    State state = State::installed;
    int maker = 0;
};

// Who an item truly belongs to: one app, or every app of one maker alike.
struct Truth {
    int app = -1;
    int maker = -1;
    bool identifierShaped = false;
};

struct Tree {
    QList<App> apps;
    QStringList prefixes; ///< by maker
    QHash<QString, Truth> items;
};

// Everyday words apps are named after, names that go on into other names, and editions.
const QStringList &baseNames()
{
    static const QStringList names {u"Chat"_s, u"Notes"_s, u"Recall"_s, u"Superwave"_s, u"Stone"_s, u"Pixa"_s,
        u"Quill"_s, u"Lumen"_s, u"Orbit"_s, u"Cascade"_s, u"Tally"_s, u"Harbor"_s, u"Mosaic"_s, u"Sketch"_s, u"Relay"_s,
        u"Drift"_s, u"Beacon"_s, u"Fable"_s, u"Mail"_s, u"Reader"_s};
    return names;
}

Tree generate(const SampleMac &mac)
{
    std::mt19937 random(Config::seed);
    const auto pick = [&](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    Tree tree;
    for (int maker = 0; maker < Config::makers; ++maker) {
        // Every sixth maker publishes under a hosting prefix, every ninth under a community's, and
        // every seventh under a first label that is the everyday word of other apps' names
        // ("chat.maker7.app"), which no name may read as its own.
        const QString word = u"maker%1"_s.arg(maker);
        const QString prefix = maker % 6 == 0 ? u"io.gitlab."_s + word
            : maker % 9 == 0                  ? u"org.community"_s
            : maker % 7 == 0 ? QString(baseNames().at(maker % baseNames().size()).toLower() + u'.' + word)
                             : u"com."_s + word;
        tree.prefixes.append(prefix);
        const QString team = u"TEAM%1"_s.arg(maker, 6, 10, QChar(u'0'));
        const int count = 1 + pick(3);
        for (int index = 0; index < count; ++index) {
            const QString base = baseNames().at(pick(int(baseNames().size())));
            // Names continue each other across makers: "Recall", "Recall Cleaner", "Recall 2".
            const QString suffix = QStringList {QString(), u" Cleaner"_s, u" 2"_s, u"Service"_s}.at(pick(4));
            const QString name = base + suffix + (pick(3) == 0 ? QString() : u" %1"_s.arg(maker));
            const QString label = (base + suffix).toLower().remove(u' ') + QString::number(index);
            QString id = prefix + u'.' + (prefix == u"org.community"_s ? word + label : label);
            // Now and then another edition continues its sibling's identifier ("com.maker.app.pro").
            if (index > 0 && pick(8) == 0)
                id = tree.apps.constLast().identity.bundleID + u".pro"_s;
            const int roll = pick(10);
            const State state = roll < 6 ? State::installed : roll < 9 ? State::removed : State::trashed;
            const QString folder = state == State::trashed ? u"~/.Trash/"_s : u"/Applications/"_s;
            const QString path = folder + name + u" "_s + QString::number(tree.apps.size()) + u".app"_s;
            AppIdentity identity {.bundleID = id, .name = name, .teamID = team};
            if (state != State::removed)
                identity.url = mac.app(path).id(id).name(name).team(team).write();
            else
                identity.url = mac.root() + path;
            tree.apps.append({identity, state, maker});
        }
    }
    const auto item = [&](const QString &location, const QString &name, Truth truth) {
        const QString path = mac.userFolder(location, name);
        if (!tree.items.contains(path))
            tree.items.insert(path, truth);
        else
            tree.items[path] = Truth {.app = Config::several}; // written by two apps alike
    };
    for (qsizetype index = 0; index < tree.apps.size(); ++index) {
        const App &app = tree.apps.at(index);
        const QString &id = app.identity.bundleID;
        const QString &name = app.identity.name;
        const Truth own {.app = int(index), .identifierShaped = true};
        const Truth named {.app = int(index)};
        item(u"Caches"_s, id, own);
        item(u"Preferences"_s, id + u".plist"_s, own);
        item(u"Saved Application State"_s, id + u".savedState"_s, own);
        item(u"Application Support"_s, name, named);
        // What the related rules are for, in every form an app leaves them.
        item(u"Caches"_s, id + u"-launcher"_s, own);
        item(u"Preferences"_s, id + u".helper.plist"_s, own);
        const qsizetype last = id.lastIndexOf(u'.') + 1;
        item(u"Containers"_s, id.left(last) + id.mid(last, 1).toUpper() + id.mid(last + 1), own);
        item(u"Group Containers"_s, *app.identity.teamID + u'.' + id, own);
        item(u"Application Support"_s, name + u" Data"_s, named);
        item(u"Logs"_s, name + u" Log.txt"_s, named);
    }
    for (int maker = 0; maker < Config::makers; ++maker) {
        const QString word = u"Maker%1"_s.arg(maker);
        const Truth shared {.maker = maker};
        // Every fifth maker folder also holds another maker's app's folder: it is no one's to offer.
        const auto other = std::find_if(
            tree.apps.cbegin(), tree.apps.cend(), [&](const App &app) { return app.maker == maker + 1; });
        if (maker % 5 == 0 && other != tree.apps.cend()) {
            mac.userFolder(u"Application Support/"_s + word, other->identity.name);
            item(u"Application Support"_s, word, Truth {});
        } else {
            item(u"Application Support"_s, word, shared);
        }
        if (maker % 6 != 0 && maker % 9 != 0)
            item(u"Containers"_s, tree.prefixes.at(maker) + u".shared"_s, shared);
    }
    return tree;
}

bool isOf(const Tree &tree, const Truth &truth, qsizetype app)
{
    return truth.app == app || (truth.maker >= 0 && truth.maker == tree.apps.at(app).maker && truth.app < 0);
}

bool makerHasInstalled(const Tree &tree, int maker)
{
    return std::any_of(tree.apps.cbegin(), tree.apps.cend(),
        [&](const App &app) { return app.maker == maker && app.state != State::removed; });
}

double percent(qsizetype part, qsizetype whole)
{
    return whole == 0 ? 0.0 : 100.0 * double(part) / double(whole);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const SampleMac mac(dir.path());
    const Tree tree = generate(mac);
    QList<AppIdentity> installed;
    QList<AppIdentity> trashed;
    for (const App &app : tree.apps) {
        if (app.state == State::installed)
            installed.append(app.identity);
        else if (app.state == State::trashed)
            trashed.append(app.identity);
    }
    const LeftoverFinder finder {.home = mac.home(), .systemLibrary = mac.systemLibrary(), .canReadContainers = true};
    const LibrarySnapshot snapshot(finder, installed);
    const RelatedClaims related(snapshot, trashed);

    qsizetype owned = 0;
    qsizetype found = 0;
    qsizetype offered = 0;
    qsizetype wrong = 0;
    for (qsizetype index = 0; index < tree.apps.size(); ++index) {
        const App &app = tree.apps.at(index);
        if (app.state != State::installed)
            continue;
        QSet<QString> reached;
        for (const Leftover &item : snapshot.scan(app.identity).items)
            reached.insert(item.url);
        for (const RelatedLeftover &item : related.of(app.identity)) {
            reached.insert(item.url);
            ++offered;
            const Truth truth = tree.items.value(item.url);
            if (truth.app != Config::several && !isOf(tree, truth, index)) {
                ++wrong;
                std::printf("wrong related: %s -> %s\n", qPrintable(item.url.mid(mac.home().size())),
                    qPrintable(app.identity.name));
            }
        }
        for (auto it = tree.items.cbegin(); it != tree.items.cend(); ++it) {
            if (it->app == index) {
                ++owned;
                found += reached.contains(it.key());
            }
        }
    }

    const LibrarySnapshot everyone(finder, installed + trashed);
    qsizetype listed = 0;
    qsizetype listedWrong = 0;
    qsizetype groups = 0;
    qsizetype mixed = 0;
    QSet<QString> orphaned;
    QHash<int, QSet<QString>> groupsOfApp;
    for (const OrphanGroup &group :
        OrphanFinder::find(everyone, SafetyGuard(mac.home(), mac.systemRoot()), OrphanFinder::Exclusions {})) {
        ++groups;
        QSet<int> appsInGroup;
        for (const OrphanItem &item : group.items) {
            orphaned.insert(item.url);
            const Truth truth = tree.items.value(item.url);
            if (truth.app >= 0) {
                appsInGroup.insert(truth.app);
                groupsOfApp[truth.app].insert(group.identifier);
            }
            const bool removedApps = truth.app >= 0 ? tree.apps.at(truth.app).state == State::removed
                : truth.maker >= 0                  ? !makerHasInstalled(tree, truth.maker)
                                                    : false;
            if (!removedApps) {
                ++listedWrong;
                std::printf("wrong orphan: %s\n", qPrintable(item.url.mid(mac.home().size())));
            }
        }
        if (appsInGroup.size() > 1)
            std::printf("group of several apps: %s\n", qPrintable(group.identifier));
        mixed += appsInGroup.size() > 1;
    }
    qsizetype split = 0;
    for (auto it = groupsOfApp.cbegin(); it != groupsOfApp.cend(); ++it) {
        if (it->size() > 1)
            std::printf("app in several groups: %s\n", qPrintable(QStringList(it->cbegin(), it->cend()).join(u' ')));
        split += it->size() > 1;
    }
    qsizetype removedShaped = 0;
    qsizetype removedApps = 0;
    for (auto it = tree.items.cbegin(); it != tree.items.cend(); ++it) {
        if (it->app >= 0 && it->identifierShaped && tree.apps.at(it->app).state == State::removed) {
            ++removedShaped;
            listed += orphaned.contains(it.key());
        }
    }
    for (const App &app : tree.apps)
        removedApps += app.state == State::removed;

    std::printf("apps %lld (installed %lld, in the Trash %lld, removed %lld), Library items %lld\n",
        qlonglong(tree.apps.size()), qlonglong(installed.size()), qlonglong(trashed.size()), qlonglong(removedApps),
        qlonglong(tree.items.size()));
    std::printf("found: %.1f%% of %lld items of installed apps (fixed and related rules)\n", percent(found, owned),
        qlonglong(owned));
    std::printf("related: %lld offered, %lld of another app or maker\n", qlonglong(offered), qlonglong(wrong));
    std::printf("orphans: %.1f%% of %lld identifier-shaped items of removed apps listed, in %lld groups for %lld "
                "removed apps; %lld listed items not a removed app's\n",
        percent(listed, removedShaped), qlonglong(removedShaped), qlonglong(groups), qlonglong(removedApps),
        qlonglong(listedWrong));
    std::printf("orphan groups: %lld hold items of several apps; %lld removed apps are split over several\n",
        qlonglong(mixed), qlonglong(split));
    // The aims: nearly every item of an installed app found, none offered to another, and the
    // removed apps' leftovers listed one group each with nothing of an installed app.
    const bool met = percent(found, owned) >= Config::foundAim && wrong == 0
        && percent(listed, removedShaped) >= Config::listedAim && listedWrong == 0 && mixed == 0 && split == 0;
    std::printf("aims (found at least %.0f%%, listed at least %.0f%%, nothing wrong, mixed or split): %s\n",
        Config::foundAim, Config::listedAim, met ? "met" : "MISSED");
    return met ? 0 : 1;
}
