#include "Leftovers/LeftoverReasons.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/LeftoverNames.h"

using namespace Qt::StringLiterals;

namespace LeftoverReasons {

namespace {

// Whether `key` is what remains of another key of the same name once a team prefix (perhaps
// with group segments around it) was taken off the front.
bool behindTeamPrefix(const QString &key, const QStringList &keys)
{
    for (const QString &longer : keys) {
        if (longer.size() <= key.size() || !longer.endsWith(u'.' + key) || !candidateIdentities(longer).contains(key))
            continue;
        const QStringList stripped = longer.chopped(key.size() + 1).split(u'.');
        if (std::any_of(stripped.cbegin(), stripped.cend(), [](const QString &part) { return isTeamPrefix(part); }))
            return true;
    }
    return false;
}

LeftoverReason::Rule ownedRule(const QString &key, const AppIdentity &app)
{
    if (key == app.bundleID)
        return LeftoverReason::Rule::bundleIdentifier;
    if (app.appGroups.contains(key))
        return LeftoverReason::Rule::applicationGroup;
    return LeftoverReason::Rule::nestedBundleIdentifier;
}

struct Claim {
    QString key;
    bool byName = false; ///< read off the item's name rather than its launchd job
};

// The first key of the item that `owned` holds: its name's keys in their order, then the bundles
// its job is associated with in text order, since they come as a set and the answer must not
// change from one run to the next.
std::optional<Claim> firstClaim(const QStringList &nameKeys, const LaunchdJob &job, const QSet<QString> &owned)
{
    for (const QString &key : nameKeys) {
        if (owned.contains(key))
            return Claim {key, true};
    }
    QStringList associated(job.associatedBundleIDs.cbegin(), job.associatedBundleIDs.cend());
    associated.sort();
    for (const QString &id : std::as_const(associated)) {
        if (owned.contains(id))
            return Claim {id, false};
    }
    return std::nullopt;
}

} // namespace

std::optional<LeftoverReason> own(
    const QString &name, const QString &location, const LaunchdJob &job, const AppIdentity &app)
{
    const QStringList nameKeys = LeftoverNames::identityKeys(name, location);
    if (const std::optional<Claim> claim = firstClaim(nameKeys, job, app.ownedIdentities())) {
        if (!claim->byName)
            return LeftoverReason {LeftoverReason::Rule::launchdJob, claim->key};
        if (behindTeamPrefix(claim->key, nameKeys))
            return LeftoverReason {LeftoverReason::Rule::teamPrefixed, claim->key};
        return LeftoverReason {ownedRule(claim->key, app), claim->key};
    }
    const QString inside = app.url + u'/';
    for (const QString &program : job.programPaths) {
        if (program.startsWith(inside))
            return LeftoverReason {LeftoverReason::Rule::launchdJob, program};
    }
    return std::nullopt;
}

LeftoverReason sharedWith(const QString &name, const QString &location, const LaunchdJob &job, const AppIdentity &other)
{
    const std::optional<Claim> claim
        = firstClaim(LeftoverNames::identityKeys(name, location), job, other.ownedIdentities());
    return {LeftoverReason::Rule::sharedWith, claim ? claim->key : QString()};
}

LeftoverReason nameMatch(const QString &name, const AppIdentity &app)
{
    if (name.compare(app.name, Qt::CaseInsensitive) == 0)
        return {LeftoverReason::Rule::nameMatch, app.name};
    return {LeftoverReason::Rule::nameMatch, app.name + LeftoverFinder::updaterCacheSuffix()};
}

} // namespace LeftoverReasons
