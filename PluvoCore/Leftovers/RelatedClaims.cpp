#include "Leftovers/RelatedClaims.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/LeftoverFinder.h"

#include <QVarLengthArray>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

namespace Config {

// Identifier prefixes that frameworks, hosting services and the platform hand to many unrelated
// makers: a shared one says nothing about who made an app.
const QSet<QString> &sharedPrefixes()
{
    static const QSet<QString> prefixes {u"com.electron"_s, u"org.chromium"_s, u"com.github"_s, u"io.github"_s,
        u"org.sourceforge"_s, u"net.sourceforge"_s, u"com.apple"_s};
    return prefixes;
}

// Shorter names and maker words match too many unrelated items to be evidence.
constexpr qsizetype minimumLetters = 4;
// An identifier of fewer segments names a maker rather than one application.
constexpr qsizetype minimumSegments = 3;

} // namespace Config

// Where a name or identifier may go on: "com.maker.app-launcher", "App Name 2.0", "appname_cli".
bool isSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_' || c == u' ' || c == u'(';
}

qsizetype lettersIn(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Letters and digits only, case folded, so that "Maker Soft" and "maker-soft" are one word.
QString compact(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            result.append(c);
    }
    return result.toCaseFolded();
}

// Every beginning of `text` that ends before a separator, then the whole text; only those with
// at least `dots` dots, as no shorter one can be what is looked up.
template<typename Visit>
void forEachHead(const QString &text, qsizetype dots, Visit visit)
{
    qsizetype seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && seen >= dots && isSeparator(text.at(i)))
            visit(text.left(i));
        seen += text.at(i) == u'.';
    }
    if (seen >= dots)
        visit(text);
}

// "com.maker" of "com.maker.app": the first two segments; empty for a single segment.
QString makerPrefix(const QString &identifier)
{
    const qsizetype first = identifier.indexOf(u'.');
    if (first <= 0 || first + 1 >= identifier.size())
        return {};
    const qsizetype second = identifier.indexOf(u'.', first + 1);
    return second < 0 ? identifier : identifier.left(second);
}

// The identifier without the team prefix or group segments in front.
QString bareIdentifier(const QString &identifier)
{
    return candidateIdentities(identifier).constLast();
}

enum class Tier { maker = 1, application = 2 };

struct Claim {
    qsizetype app = 0;
    Tier tier = Tier::maker;
    qsizetype length = 0; ///< of the key, for claims of one application; longer is more specific
    LeftoverReason reason;

    bool beats(const Claim &other) const { return tier != other.tier ? tier > other.tier : length > other.length; }
    bool ties(const Claim &other) const { return tier == other.tier && length == other.length; }
    // Between two claims of one application, the same one whatever order they came in.
    bool replaces(const Claim &other) const { return beats(other) || (ties(other) && reason.key < other.reason.key); }
};

struct Holder {
    qsizetype app = 0;
    QString key; ///< as the application writes it
    qsizetype length = 0; ///< of the text matched, for claims of one application
};

// Which known applications each related rule could tie an item to, indexed once per reading.
class Claimants final
{
public:
    explicit Claimants(const QList<AppIdentity> &apps)
        : m_makerOf(apps.size())
    {
        std::iota(m_makerOf.begin(), m_makerOf.end(), qsizetype(0));
        QHash<QString, qsizetype> firstOfMaker;
        const auto sameMaker = [&](const QString &mark, qsizetype app) {
            if (const auto it = firstOfMaker.constFind(mark); it != firstOfMaker.cend())
                join(*it, app);
            else
                firstOfMaker.insert(mark, app);
        };
        for (qsizetype app = 0; app < apps.size(); ++app) {
            const AppIdentity &identity = apps.at(app);
            // In a fixed order, the bundle identifier first, so that each reading gives the same keys.
            for (const QString &owned : QStringList {identity.bundleID} + identity.nestedBundleIDs + identity.appGroups)
                addIdentifier(owned, app);
            // The groups name the makers an app shares data with; nested bundles are left out, as
            // they are often a framework's, embedded by the apps of many makers alike.
            for (const QString &marked : QStringList {identity.bundleID} + identity.appGroups) {
                const QString prefix = makerPrefix(bareIdentifier(marked).toCaseFolded());
                if (!prefix.isEmpty() && !Config::sharedPrefixes().contains(prefix))
                    sameMaker(u"prefix:"_s + prefix, app);
            }
            if (lettersIn(identity.name) >= Config::minimumLetters) {
                const QString name = identity.name.toCaseFolded();
                QStringList spellings {name, QString(name).remove(u' '), QString(name).replace(u' ', u'-'),
                    QString(name).replace(u' ', u'_')};
                spellings.removeDuplicates();
                for (const QString &spelling : std::as_const(spellings))
                    m_byName[spelling].append({app, identity.name, name.size()});
            }
            if (identity.teamID && isTeamPrefix(*identity.teamID)) {
                m_byTeam[*identity.teamID].append({app, *identity.teamID});
                sameMaker(u"team:"_s + *identity.teamID, app);
            }
            const QString prefix = makerPrefix(identity.bundleID);
            if (prefix.isEmpty() || Config::sharedPrefixes().contains(prefix.toCaseFolded()))
                continue;
            m_byMaker[prefix.toCaseFolded()].append({app, prefix});
            const QString word = prefix.mid(prefix.indexOf(u'.') + 1);
            if (lettersIn(word) >= Config::minimumLetters) {
                m_byWord[compact(word)].append({app, word});
                sameMaker(u"word:"_s + compact(word), app);
            }
        }
        for (qsizetype app = 0; app < apps.size(); ++app)
            ++m_makerSize[maker(app)];
    }

    /// What every application could claim of the item by the related rules, the most specific
    /// claim of each.
    QVarLengthArray<Claim, 4> claimsOn(const LibrarySnapshot::Item &item) const
    {
        QVarLengthArray<Claim, 4> claims;
        const auto offer = [&](const Claim &claim) {
            for (Claim &held : claims) {
                if (held.app == claim.app) {
                    if (claim.replaces(held))
                        held = claim;
                    return;
                }
            }
            claims.append(claim);
        };
        const auto offerAll = [&](const QList<Holder> &holders, Tier tier, LeftoverReason::Rule rule) {
            for (const Holder &holder : holders)
                offer({holder.app, tier, tier == Tier::application ? holder.length : 0, {rule, holder.key}});
        };

        const qsizetype dot = item.name.indexOf(u'.');
        if (dot > 0)
            offerAll(m_byTeam.value(item.name.left(dot)), Tier::maker, LeftoverReason::Rule::sameTeam);
        for (const QString &key : item.keys) {
            const QString folded = key.toCaseFolded();
            forEachHead(folded, Config::minimumSegments - 1, [&](const QString &head) {
                offerAll(m_byIdentifier.value(head), Tier::application, LeftoverReason::Rule::identifierContinued);
            });
            offerAll(m_byMaker.value(makerPrefix(folded)), Tier::maker, LeftoverReason::Rule::sameMaker);
        }
        if (LeftoverFinder::nameMatchLocations().contains(item.location))
            offerAll(m_byWord.value(compact(item.name)), Tier::maker, LeftoverReason::Rule::makerFolder);
        forEachHead(item.name.toCaseFolded(), 0, [&](const QString &head) {
            offerAll(m_byName.value(head), Tier::application, LeftoverReason::Rule::nameContinued);
        });
        return claims;
    }

    /// How many known applications come from the application's maker, itself included.
    qsizetype makerSize(qsizetype app) const { return m_makerSize.value(maker(app)); }

private:
    void addIdentifier(const QString &identifier, qsizetype app)
    {
        for (const QString &form : {identifier, bareIdentifier(identifier)}) {
            const QString folded = form.toCaseFolded();
            if (bareIdentifier(form).count(u'.') + 1 < Config::minimumSegments
                || Config::sharedPrefixes().contains(folded))
                continue;
            QList<Holder> &holders = m_byIdentifier[folded];
            if (std::none_of(holders.cbegin(), holders.cend(), [&](const Holder &h) { return h.app == app; }))
                holders.append({app, identifier, folded.size()});
        }
    }

    qsizetype maker(qsizetype app) const
    {
        while (m_makerOf.at(app) != app)
            app = m_makerOf.at(app);
        return app;
    }

    void join(qsizetype a, qsizetype b)
    {
        const qsizetype first = maker(a);
        const qsizetype second = maker(b);
        if (first != second)
            m_makerOf[std::max(first, second)] = std::min(first, second);
    }

    QHash<QString, QList<Holder>> m_byIdentifier; ///< case-folded identifier → applications owning it
    QHash<QString, QList<Holder>> m_byName; ///< case-folded name, and its spellings without spaces
    QHash<QString, QList<Holder>> m_byTeam;
    QHash<QString, QList<Holder>> m_byMaker; ///< case-folded maker prefix of the bundle identifier
    QHash<QString, QList<Holder>> m_byWord; ///< compacted maker word of the bundle identifier
    QList<qsizetype> m_makerOf; ///< applications of one maker, joined by prefix, team or word
    QHash<qsizetype, qsizetype> m_makerSize;
};

} // namespace

RelatedClaims::RelatedClaims(const LibrarySnapshot &snapshot)
{
    const QList<AppIdentity> &apps = snapshot.knownApps();
    const Claimants claimants(apps);
    const QList<LibrarySnapshot::Item> &items = snapshot.items();
    for (qsizetype index = 0; index < items.size(); ++index) {
        const LibrarySnapshot::Item &item = items.at(index);
        // Only what the finder's own rules leave to nobody, and only where a leftover may be
        // moved from: the system Library's items always need an administrator.
        if (item.isSystem || snapshot.isClaimed(index))
            continue;
        const QVarLengthArray<Claim, 4> claims = claimants.claimsOn(item);
        if (claims.isEmpty())
            continue;
        m_claimed.insert(item.url);
        const Claim *best = &claims.front();
        bool tied = false;
        for (const Claim &claim : claims) {
            if (claim.beats(*best)) {
                best = &claim;
                tied = false;
            } else if (&claim != best && claim.ties(*best)) {
                tied = true;
            }
        }
        if (tied || (best->tier == Tier::maker && claimants.makerSize(best->app) > 1))
            continue;
        m_related[apps.at(best->app).id()].append({item.url, best->reason});
    }
}

QList<RelatedLeftover> RelatedClaims::of(const AppIdentity &app) const
{
    return m_related.value(app.id());
}

bool RelatedClaims::isClaimed(const QString &path) const
{
    return m_claimed.contains(path);
}
