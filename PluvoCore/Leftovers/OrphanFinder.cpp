#include "Leftovers/OrphanFinder.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/ClaimWords.h"
#include "Leftovers/LeftoverNames.h"
#include "Leftovers/RelatedClaims.h"
#include "Leftovers/SharedPrefixes.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace OrphanFinder {

namespace {

namespace Config {
constexpr qsizetype groupLabels = 3;
// Case-insensitive: "com.Apple.Safari" is the platform's as much as "com.apple.Safari".
const QStringList platformPrefixes {u"com.apple."_s};
} // namespace Config

struct Named {
    QString identifier;
    LeftoverReason reason;
};

bool isSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_';
}

// The identifier an item's name most likely carries: of its keys with the team prefix or group
// segment taken off, the shortest with the shape of an identifier (so "com.maker.app.plist"
// gives "com.maker.app"). A file's extension is never a label: "org.maker.plist" carries
// "org.maker", which is too short to be an app's.
std::optional<Named> identifierOf(const LibrarySnapshot::Item &item)
{
    const QString bare = LeftoverNames::withoutExtension(item.name);
    const QStringList withExtension = bare == item.name ? QStringList() : candidateIdentities(item.name);
    QStringList keys = bare == item.name ? QStringList() : candidateIdentities(bare);
    for (const QString &key : item.keys) {
        if (!withExtension.contains(key))
            keys.append(key);
    }
    std::optional<QString> best;
    for (const QString &key : std::as_const(keys)) {
        const QString stripped = candidateIdentities(key).constLast();
        if (isIdentifierShaped(stripped) && (!best || stripped.size() < best->size()))
            best = stripped;
    }
    if (!best)
        return std::nullopt;
    const QString head = item.name.left(item.name.indexOf(u'.'));
    const LeftoverReason::Rule rule = isTeamPrefix(head) ? LeftoverReason::Rule::teamPrefixed
        : head == u"group"_s || head == u"groups"_s      ? LeftoverReason::Rule::applicationGroup
                                                         : LeftoverReason::Rule::bundleIdentifier;
    return Named {.identifier = *best, .reason = {.rule = rule, .key = *best}};
}

bool isExcludedIdentifier(const QString &identifier, const QSet<QString> &protectedIDs)
{
    for (const QString &prefix : Config::platformPrefixes) {
        if (identifier.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    const QString folded = identifier.toCaseFolded();
    return std::any_of(protectedIDs.cbegin(), protectedIDs.cend(), [&](const QString &id) {
        const QString protectedID = id.toCaseFolded();
        return folded == protectedID || folded.startsWith(protectedID + u'.') || protectedID.startsWith(folded + u'.');
    });
}

// How many labels of an identifier name one app: three ("com.maker.app"), or four below a prefix
// that apps of several makers share ("io.gitlab.someone.app"), where the third names the maker.
qsizetype appLabels(const QString &folded, const QHash<QString, QSet<QString>> &teams)
{
    const QString firstTwo = folded.section(u'.', 0, 1);
    return SharedPrefixes::isFixed(firstTwo) || teams.value(firstTwo).size() > 1 ? Config::groupLabels + 1
                                                                                 : Config::groupLabels;
}

// What one removed app's identifiers have in common: its first labels that name one app, case
// folded, the last up to a dash or underscore, so that "com.maker.app", "com.maker.App.helper" and
// "com.maker.app-launcher" fall together while "com.maker.other" stays apart; an edition word
// after them ("com.maker.app.pro", "com.maker.app-setapp") makes another app.
QString appKey(const QString &identifier, const QHash<QString, QSet<QString>> &teams)
{
    const QString folded = identifier.toCaseFolded();
    const QStringList labels = folded.split(u'.').mid(0, appLabels(folded, teams));
    const QString &last = labels.last();
    const auto cut = std::find_if(last.cbegin(), last.cend(), [](QChar c) { return c == u'-' || c == u'_'; });
    const qsizetype length = labels.join(u'.').size() - last.size() + (cut - last.cbegin());
    const QStringView rest = QStringView(folded).mid(length + 1);
    if (length < folded.size() && ClaimWords::namesEdition(rest)) {
        const auto end = std::find_if(rest.cbegin(), rest.cend(), [](QChar c) { return isSeparator(c); });
        return folded.left(length + 1 + (end - rest.cbegin()));
    }
    return folded.left(length);
}

// The group whose key `key` continues past a separator ("io.gitlab.someone.app.helper" of
// "io.gitlab.someone.app"), when the rest starts no other edition; `key` itself when none does.
// A key of fewer labels than name one app there ("org.mozilla.firefox", or a maker's own
// "io.gitlab.someone") takes in only the pieces of a product ("org.mozilla.firefox.helper"), not
// what names an app of its own ("io.gitlab.someone.app").
QString rootOf(const QString &key, const QSet<QString> &roots, const QHash<QString, QSet<QString>> &teams)
{
    const qsizetype labels = appLabels(key, teams);
    for (qsizetype i = 1; i < key.size(); ++i) {
        if (!isSeparator(key.at(i)) || !roots.contains(key.left(i)))
            continue;
        const QStringView rest = QStringView(key).mid(i + 1);
        if (ClaimWords::namesEdition(rest))
            continue;
        const bool makerOnly = key.left(i).count(u'.') + 1 < labels;
        if (makerOnly && key.at(i) == u'.' && !ClaimWords::namesComponent(rest.toString().section(u'.', 0, 0)))
            continue;
        return key.left(i);
    }
    return key;
}

// The longest beginning, ending at a separator, that every identifier of a group has, written as
// its shortest identifier writes it, in lower case where one is; letter case is not compared.
QString commonHead(const QStringList &identifiers)
{
    const auto order = [](const QString &a, const QString &b) {
        const bool aFolded = a == a.toCaseFolded();
        const bool bFolded = b == b.toCaseFolded();
        return a.size() != b.size() ? a.size() < b.size() : aFolded != bFolded ? aFolded : a < b;
    };
    const QString shortest = *std::min_element(identifiers.cbegin(), identifiers.cend(), order);
    const auto sharedBy = [&](qsizetype length) {
        return std::all_of(identifiers.cbegin(), identifiers.cend(), [&](const QString &identifier) {
            return identifier.startsWith(shortest.left(length), Qt::CaseInsensitive)
                && (identifier.size() == length || isSeparator(identifier.at(length)));
        });
    };
    for (qsizetype length = shortest.size(); length > 0; --length) {
        if ((length == shortest.size() || isSeparator(shortest.at(length))) && sharedBy(length))
            return shortest.left(length);
    }
    return shortest;
}

} // namespace

bool isIdentifierShaped(const QString &identifier)
{
    // The first label must begin with a lowercase letter and at least two more must follow, so
    // "com.maker" and "Com.maker.app" both fail.
    static const QRegularExpression shape(u"^[a-z][a-z0-9-]*(\\.[A-Za-z0-9_-]+){2,}$"_s);
    return shape.match(identifier).hasMatch();
}

QList<OrphanGroup> find(const LibrarySnapshot &snapshot, const SafetyGuard &guard, const Exclusions &exclusions)
{
    // Every item any known app reaches by a fixed rule, as its own, shared or in the system area;
    // and every item the related rules tie to some known app, or to several.
    const RelatedClaims related(snapshot);
    QSet<QString> claimed;
    for (const AppIdentity &app : snapshot.knownApps()) {
        for (const Leftover &item : snapshot.scan(app).items)
            claimed.insert(item.url);
    }

    const QHash<QString, QSet<QString>> teams = SharedPrefixes::teamsUnder(snapshot.knownApps());
    QMap<QString, QList<std::pair<QString, OrphanItem>>> byKey;
    for (const LibrarySnapshot::Item &item : snapshot.items()) {
        if (item.isSystem || claimed.contains(item.url) || related.isClaimed(item.url))
            continue;
        const std::optional<Named> named = identifierOf(item);
        if (!named || isExcludedIdentifier(named->identifier, exclusions.protectedIDs) || guard.checkLeftover(item.url))
            continue;
        byKey[appKey(named->identifier, teams)].append(
            {named->identifier, OrphanItem {.url = item.url, .reason = named->reason}});
    }
    // In key order a group comes before the groups whose keys continue its own.
    QMap<QString, QList<std::pair<QString, OrphanItem>>> byApp;
    QSet<QString> roots;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const QString root = rootOf(it.key(), roots, teams);
        roots.insert(root);
        byApp[root].append(it.value());
    }

    QList<OrphanGroup> groups;
    for (const QList<std::pair<QString, OrphanItem>> &entries : std::as_const(byApp)) {
        QStringList identifiers;
        OrphanGroup group;
        for (const auto &[identifier, item] : entries) {
            identifiers.append(identifier);
            group.items.append(item);
        }
        group.identifier = commonHead(identifiers);
        std::sort(group.items.begin(), group.items.end(),
            [](const OrphanItem &a, const OrphanItem &b) { return a.url < b.url; });
        groups.append(std::move(group));
    }
    std::stable_sort(groups.begin(), groups.end(),
        [](const OrphanGroup &a, const OrphanGroup &b) { return a.identifier < b.identifier; });
    return groups;
}

qint64 bytesOf(const OrphanGroup &group, const QMap<QString, qint64> &sizes)
{
    // An item with no entry in the sizes counts as zero bytes.
    qint64 total = 0;
    for (const OrphanItem &item : group.items)
        total += sizes.value(item.url, 0);
    return total;
}

void sortBySize(QList<OrphanGroup> &groups, const QMap<QString, qint64> &sizes)
{
    for (OrphanGroup &group : groups) {
        // Stable sorting keeps the order find() left among equal sizes: paths within a group and,
        // below, identifiers among groups.
        std::stable_sort(group.items.begin(), group.items.end(),
            [&](const OrphanItem &a, const OrphanItem &b) { return sizes.value(a.url, 0) > sizes.value(b.url, 0); });
    }
    std::stable_sort(groups.begin(), groups.end(),
        [&](const OrphanGroup &a, const OrphanGroup &b) { return bytesOf(a, sizes) > bytesOf(b, sizes); });
}

} // namespace OrphanFinder
