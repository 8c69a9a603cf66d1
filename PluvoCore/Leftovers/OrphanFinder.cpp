/*
 * Finds the user's Library items that no known application claims and gathers them into groups by
 * identifier. find() first collects every path the fixed rules reach, by scanning for each known
 * application, and asks RelatedClaims about the rest. What remains is reduced to one identifier
 * per item, filtered, and put in buckets that become the groups. sortBySize() is a separate, later
 * step, working on sizes the caller supplies by path.
 */
#include "Leftovers/OrphanFinder.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/RelatedClaims.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace OrphanFinder {

namespace {

namespace Config {
constexpr qsizetype groupLabels = 3;
// The closing dot keeps the test to whole labels: "com.apple.mail" is excluded,
// "com.applesauce.mail" is not.
const QStringList platformPrefixes {u"com.apple."_s};
} // namespace Config

struct Named {
    QString identifier;
    LeftoverReason reason;
};

QStringList labelsOf(const QString &identifier)
{
    return identifier.split(u'.');
}

// The identifier an item's name most likely carries: of its keys with the team prefix or group
// segment taken off, the shortest with the shape of an identifier (so "com.maker.app.plist"
// gives "com.maker.app").
std::optional<Named> identifierOf(const LibrarySnapshot::Item &item)
{
    std::optional<QString> best;
    for (const QString &key : item.keys) {
        // The last candidate is the one with the most taken off its front. constLast() needs a
        // list that is not empty.
        const QString stripped = candidateIdentities(key).constLast();
        // Only a strictly shorter identifier replaces the best, so among equal lengths the earlier
        // key stays.
        if (isIdentifierShaped(stripped) && (!best || stripped.size() < best->size()))
            best = stripped;
    }
    if (!best)
        return std::nullopt;
    // Without a dot, indexOf gives -1 and left(-1) returns the whole name. The rule is read from
    // the item's name, even when the identifier came from its job.
    const QString head = item.name.left(item.name.indexOf(u'.'));
    const LeftoverReason::Rule rule = isTeamPrefix(head) ? LeftoverReason::Rule::teamPrefixed
        : head == u"group"_s || head == u"groups"_s      ? LeftoverReason::Rule::applicationGroup
                                                         : LeftoverReason::Rule::bundleIdentifier;
    return Named {.identifier = *best, .reason = {.rule = rule, .key = *best}};
}

bool isExcludedIdentifier(const QString &identifier, const QSet<QString> &protectedIDs)
{
    for (const QString &prefix : Config::platformPrefixes) {
        if (identifier.startsWith(prefix))
            return true;
    }
    // Excludes in both directions along the labels. If "com.maker.app.helper" is protected, so are
    // "com.maker.app.helper.agent" above it in length and the shorter "com.maker.app", but not
    // "com.maker.app.help".
    return std::any_of(protectedIDs.cbegin(), protectedIDs.cend(), [&](const QString &id) {
        return identifier == id || identifier.startsWith(id + u'.') || id.startsWith(identifier + u'.');
    });
}

// The list must not be empty. "com.maker.app.helper" and "com.maker.app.agent" give
// "com.maker.app"; a single identifier is returned whole.
QString commonLabels(const QStringList &identifiers)
{
    QStringList shared = labelsOf(identifiers.first());
    for (const QString &identifier : identifiers) {
        const QStringList labels = labelsOf(identifier);
        qsizetype same = 0;
        while (same < shared.size() && same < labels.size() && shared.at(same) == labels.at(same))
            ++same;
        shared = shared.mid(0, same);
    }
    return shared.join(u'.');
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

    // Grouped by the identifier's first three labels; the group is named by what all its names share.
    QMap<QString, QList<std::pair<QString, OrphanItem>>> byLabels;
    for (const LibrarySnapshot::Item &item : snapshot.items()) {
        if (item.isSystem || claimed.contains(item.url) || related.isClaimed(item.url))
            continue;
        const std::optional<Named> named = identifierOf(item);
        // A value from checkLeftover counts as a refusal, so the item is skipped.
        if (!named || isExcludedIdentifier(named->identifier, exclusions.protectedIDs) || guard.checkLeftover(item.url))
            continue;
        // Exactly three labels form the bucket, and shaped identifiers have at least that many, so
        // commonLabels() later returns three or more. The map's key order becomes the order of the
        // groups.
        const QString bucket = labelsOf(named->identifier).mid(0, Config::groupLabels).join(u'.');
        byLabels[bucket].append({named->identifier, OrphanItem {.url = item.url, .reason = named->reason}});
    }

    QList<OrphanGroup> groups;
    for (auto it = byLabels.cbegin(); it != byLabels.cend(); ++it) {
        QStringList identifiers;
        OrphanGroup group;
        for (const auto &[identifier, item] : it.value()) {
            identifiers.append(identifier);
            group.items.append(item);
        }
        group.identifier = commonLabels(identifiers);
        std::sort(group.items.begin(), group.items.end(),
            [](const OrphanItem &a, const OrphanItem &b) { return a.url < b.url; });
        groups.append(std::move(group));
    }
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
