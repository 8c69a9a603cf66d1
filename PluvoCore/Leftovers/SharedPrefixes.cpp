/*
 * Tells shared identifier prefixes from a maker's own by two independent means: a constant set,
 * and the signing teams gathered from the given apps.
 */
#include "Leftovers/SharedPrefixes.h"

#include "Discovery/IdentityKeys.h"

using namespace Qt::StringLiterals;

namespace {

namespace Config {

const QSet<QString> &fixedPrefixes()
{
    static const QSet<QString> prefixes {u"com.electron"_s, u"org.chromium"_s, u"com.github"_s, u"io.github"_s,
        u"org.sourceforge"_s, u"net.sourceforge"_s, u"com.apple"_s};
    return prefixes;
}

} // namespace Config

} // namespace

namespace SharedPrefixes {

// Matches the whole string, so "com.github" is found but "com.github.alice" is not.
bool isFixed(const QString &foldedPrefix)
{
    return Config::fixedPrefixes().contains(foldedPrefix);
}

QHash<QString, QSet<QString>> teamsUnder(const QList<AppIdentity> &apps)
{
    QHash<QString, QSet<QString>> teams;
    for (const AppIdentity &identity : apps) {
        const QStringList labels = candidateIdentities(identity.bundleID).constLast().toCaseFolded().split(u'.');
        // The strict bound keeps the last label out: "io.gitlab.alice.tool" files under
        // "io.gitlab" and "io.gitlab.alice", "org.tool" under nothing.
        for (qsizetype depth = shortestPrefix; depth <= longestPrefix && depth < labels.size(); ++depth) {
            // Creates the entry even when the app has no team, so a present prefix may hold an
            // empty set.
            QSet<QString> &under = teams[labels.mid(0, depth).join(u'.')];
            if (identity.teamID && !identity.teamID->isEmpty())
                under.insert(*identity.teamID);
        }
    }
    return teams;
}

} // namespace SharedPrefixes
