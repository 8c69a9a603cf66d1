#include "Leftovers/RelatedClaims.h"

#include "Discovery/IdentityKeys.h"
#include "Leftovers/ClaimWords.h"
#include "Leftovers/LeftoverFinder.h"
#include "Leftovers/LeftoverNames.h"
#include "Leftovers/SharedPrefixes.h"

#include <QVarLengthArray>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

namespace Config {

// Shorter names and words match too many unrelated items to be evidence.
constexpr qsizetype minimumLetters = 4;
// An identifier of fewer segments names a maker rather than one application.
constexpr qsizetype minimumSegments = 3;
// A maker folder holding more entries than this is not looked through, and not offered.
constexpr qsizetype makerFolderEntries = 4096;
// The longest text after a dot that still reads as a file's extension ("Name.plist").
constexpr qsizetype extensionLength = 5;

} // namespace Config

using Apps = QVarLengthArray<qsizetype, 8>;

// Where a name or identifier may go on: "com.maker.app-launcher", "App Name 2.0", "appname_cli".
bool isSeparator(QChar c)
{
    return c == u'.' || c == u'-' || c == u'_' || c == u' ' || c == u'(';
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

// Whether what follows a dot is a file's extension ("plist" of "App Name.plist") rather than
// more labels of an identifier ("rocketish.app" of "chat.rocketish.app").
bool isExtension(QStringView tail)
{
    return !tail.isEmpty() && tail.size() <= Config::extensionLength
        && std::all_of(tail.cbegin(), tail.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The beginnings of a name where an application's name may end and the item's go on: before a
// separator followed by what says what the item holds for the app ("Data", "2.0"), or before a
// dot that starts a file's extension rather than another identifier's labels; then the whole name.
template<typename Visit>
void forEachNameHead(const QString &text, Visit visit)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QStringView rest = QStringView(text).mid(i + 1);
        if (isSeparator(c) && (c == u'.' ? isExtension(rest) : ClaimWords::continuesName(rest)))
            visit(text.left(i));
    }
    visit(text);
}

QStringList labelsOf(const QString &identifier)
{
    return identifier.split(u'.');
}

// The identifier without the team prefix or group segments in front.
QString bareIdentifier(const QString &identifier)
{
    return candidateIdentities(identifier).constLast();
}

// Whether an identifier (without its file suffix) names one particular application below its
// first `depth` labels ("com.maker.sibling" below "com.maker"), rather than the maker itself or
// a part its apps share ("com.maker", "com.maker.shared", "com.maker.LoginHelper").
bool namesAnApp(const QString &identifier, qsizetype depth)
{
    const QStringList labels = labelsOf(identifier);
    return labels.size() > depth && !ClaimWords::namesComponent(labels.at(depth));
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

// A text that ties an item to an application when the item's compacted name begins with it, or
// when it begins with the item's compacted name: a name or a maker word.
struct Mark {
    QString text;
    qsizetype app = 0;
    bool claims = false; ///< whether the text may carry a claim on its own

    friend bool operator<(const Mark &a, const Mark &b) { return a.text < b.text; }
};

void addOnce(Apps &apps, qsizetype app)
{
    if (!apps.contains(app))
        apps.append(app);
}

// Which known applications each related rule could tie an item to, indexed once per reading.
class Claimants final
{
public:
    explicit Claimants(const QList<AppIdentity> &apps)
        : m_makerOf(apps.size())
    {
        std::iota(m_makerOf.begin(), m_makerOf.end(), qsizetype(0));
        const QHash<QString, QSet<QString>> teams = SharedPrefixes::teamsUnder(apps);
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
            for (const QString &marked : identity.appGroups) {
                const QString prefix = makerPrefix(bareIdentifier(marked).toCaseFolded(), teams);
                if (!prefix.isEmpty())
                    sameMaker(u"prefix:"_s + prefix, app);
            }
            addName(identity.name, app);
            m_compactNames.append(ClaimWords::compact(identity.name));
            if (identity.teamID && isTeamPrefix(*identity.teamID)) {
                m_byTeam[*identity.teamID].append({app, *identity.teamID});
                sameMaker(u"team:"_s + *identity.teamID, app);
            }
            const QString bare = bareIdentifier(identity.bundleID);
            const QStringList labels = labelsOf(bare);
            // Whether or not the prefix is this maker's alone, its word names a maker.
            if (labels.size() > SharedPrefixes::shortestPrefix)
                addMark(ClaimWords::compact(labels.at(1)), app, false);
            const QString firstTwo = labels.mid(0, SharedPrefixes::shortestPrefix).join(u'.');
            if (labels.size() > SharedPrefixes::shortestPrefix && teams.value(firstTwo.toCaseFolded()).size() > 1
                && !SharedPrefixes::isFixed(firstTwo.toCaseFolded()))
                m_byHostPrefix[firstTwo.toCaseFolded()].append({app, firstTwo});
            const QString prefix = makerPrefix(bare.toCaseFolded(), teams);
            if (prefix.isEmpty())
                continue;
            const qsizetype depth = labelsOf(prefix).size();
            m_byMaker[prefix].append({app, labels.mid(0, depth).join(u'.')});
            sameMaker(u"prefix:"_s + prefix, app);
            const QString word = labels.at(1);
            if (depth == SharedPrefixes::shortestPrefix && ClaimWords::carriesClaim(word)) {
                m_byWord[ClaimWords::compact(word)].append({app, word});
                addMark(ClaimWords::compact(word), app, true);
                sameMaker(u"word:"_s + ClaimWords::compact(word), app);
            }
        }
        for (qsizetype app = 0; app < apps.size(); ++app)
            ++m_makerSize[maker(app)];
        std::sort(m_marks.begin(), m_marks.end());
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
        // The team in front of another application's identifier is that application's, not its maker's.
        if (dot > 0) {
            const QString behind = bareIdentifier(LeftoverNames::withoutExtension(item.name.mid(dot + 1)));
            if (!namesAnApp(behind, SharedPrefixes::shortestPrefix))
                offerAll(m_byTeam.value(item.name.left(dot)), Tier::maker, LeftoverReason::Rule::sameTeam);
        }
        for (const QString &key : item.keys) {
            const QString folded = key.toCaseFolded();
            forEachHead(folded, Config::minimumSegments - 1, [&](const QString &head) {
                // "com.maker.app.pro" is another edition of "com.maker.app", so another app.
                if (!ClaimWords::namesEdition(QStringView(folded).mid(head.size() + 1)))
                    offerAll(m_byIdentifier.value(head), Tier::application, LeftoverReason::Rule::identifierContinued);
            });
            const QStringList labels = labelsOf(folded);
            for (qsizetype depth = SharedPrefixes::shortestPrefix; depth <= SharedPrefixes::longestPrefix; ++depth) {
                const QString prefix = labels.mid(0, depth).join(u'.');
                if (labels.size() >= depth && !namesAnApp(key, depth))
                    offerAll(m_byMaker.value(prefix), Tier::maker, LeftoverReason::Rule::sameMaker);
            }
            // A part shared below a prefix that several makers use is theirs together, so no one's.
            const QString shared = labels.mid(0, SharedPrefixes::shortestPrefix).join(u'.');
            if (!namesAnApp(key, SharedPrefixes::shortestPrefix))
                offerAll(m_byHostPrefix.value(shared), Tier::maker, LeftoverReason::Rule::sameMaker);
        }
        if (LeftoverFinder::nameMatchLocations().contains(item.location))
            offerAll(m_byWord.value(ClaimWords::compact(item.name)), Tier::maker, LeftoverReason::Rule::makerFolder);
        forEachNameHead(item.name.toCaseFolded(), [&](const QString &head) {
            offerAll(m_byName.value(head), Tier::application, LeftoverReason::Rule::nameContinued);
        });
        return claims;
    }

    /// Every application that anything about an item called `name` with `keys` points to: its
    /// identifiers continued, its maker prefix or team in front, its name or maker word continued
    /// by the item's name, or continuing it.
    Apps evidenceOn(const QString &name, const QStringList &keys) const
    {
        Apps apps;
        const auto addHolders = [&](const QList<Holder> &holders) {
            for (const Holder &holder : holders)
                addOnce(apps, holder.app);
        };
        addHolders(m_byTeam.value(name.left(name.indexOf(u'.'))));
        for (const QString &key : keys) {
            const QString folded = key.toCaseFolded();
            forEachHead(folded, 0, [&](const QString &head) { addHolders(m_byIdentifier.value(head)); });
            const QStringList labels = labelsOf(bareIdentifier(folded));
            for (qsizetype depth = SharedPrefixes::shortestPrefix;
                 depth <= SharedPrefixes::longestPrefix && depth < labels.size(); ++depth) {
                for (const Holder &holder : m_byMaker.value(labels.mid(0, depth).join(u'.')))
                    addOnce(apps, holder.app);
            }
        }
        const QString compacted = ClaimWords::compact(LeftoverNames::withoutExtension(name));
        // The item's name continues a name or word: "Recall Cleaner Data" continues "RecallCleaner".
        for (qsizetype length = Config::minimumLetters; length <= compacted.size(); ++length) {
            const QString head = compacted.left(length);
            auto it = std::lower_bound(m_marks.cbegin(), m_marks.cend(), Mark {.text = head});
            for (; it != m_marks.cend() && it->text == head; ++it) {
                if (it->claims)
                    addOnce(apps, it->app);
            }
        }
        // The item's name goes on into a longer name or word: "Super" into "SuperDisk!".
        if (compacted.size() >= Config::minimumLetters) {
            auto it = std::lower_bound(m_marks.cbegin(), m_marks.cend(), Mark {.text = compacted});
            for (; it != m_marks.cend() && it->text.startsWith(compacted); ++it)
                addOnce(apps, it->app);
        }
        return apps;
    }

    /// Whether the application's name goes on from the other's ("Tally Cleaner" from "Tally"):
    /// an item continuing the longer name is the longer-named app's, not the other's.
    bool nameExtends(qsizetype app, qsizetype other) const
    {
        const QString &longer = m_compactNames.at(app);
        const QString &shorter = m_compactNames.at(other);
        return !shorter.isEmpty() && longer.size() > shorter.size() && longer.startsWith(shorter);
    }

    /// How many known applications come from the application's maker, itself included.
    qsizetype makerSize(qsizetype app) const { return m_makerSize.value(maker(app)); }

private:
    // The prefix of a case-folded identifier that names its maker: its first two labels, unless
    // known apps of several signing teams live under them (a hosting or community prefix such as
    // "io.gitlab" or "org.mozilla"), then its first three; none when the identifier is no longer
    // than that, or under a prefix the platform and frameworks hand out.
    static QString makerPrefix(const QString &identifier, const QHash<QString, QSet<QString>> &teams)
    {
        const QStringList labels = labelsOf(identifier);
        if (labels.size() <= SharedPrefixes::shortestPrefix
            || SharedPrefixes::isFixed(labels.mid(0, SharedPrefixes::shortestPrefix).join(u'.')))
            return {};
        for (qsizetype depth = SharedPrefixes::shortestPrefix;
             depth <= SharedPrefixes::longestPrefix && depth < labels.size(); ++depth) {
            const QString prefix = labels.mid(0, depth).join(u'.');
            if (teams.value(prefix).size() <= 1)
                return prefix;
        }
        return {};
    }

    void addIdentifier(const QString &identifier, qsizetype app)
    {
        for (const QString &form : {identifier, bareIdentifier(identifier)}) {
            const QString folded = form.toCaseFolded();
            if (bareIdentifier(form).count(u'.') + 1 < Config::minimumSegments || SharedPrefixes::isFixed(folded))
                continue;
            QList<Holder> &holders = m_byIdentifier[folded];
            if (std::none_of(holders.cbegin(), holders.cend(), [&](const Holder &h) { return h.app == app; }))
                holders.append({app, identifier, folded.size()});
        }
    }

    void addName(const QString &name, qsizetype app)
    {
        const bool claims = ClaimWords::carriesClaim(name);
        addMark(ClaimWords::compact(name), app, claims);
        if (!claims)
            return;
        const QString folded = name.toCaseFolded();
        QStringList spellings {folded, QString(folded).remove(u' '), QString(folded).replace(u' ', u'-'),
            QString(folded).replace(u' ', u'_')};
        spellings.removeDuplicates();
        for (const QString &spelling : std::as_const(spellings))
            m_byName[spelling].append({app, name, folded.size()});
    }

    void addMark(const QString &text, qsizetype app, bool claims)
    {
        if (text.size() >= Config::minimumLetters)
            m_marks.append({text, app, claims});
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
    QHash<QString, QList<Holder>> m_byMaker; ///< case-folded maker prefix of the bundle identifier, 2 or 3 labels
    QHash<QString, QList<Holder>> m_byHostPrefix; ///< first two labels shared by apps of several teams
    QHash<QString, QList<Holder>> m_byWord; ///< compacted maker word of the bundle identifier
    QList<Mark> m_marks; ///< compacted names and maker words, sorted
    QStringList m_compactNames; ///< by application
    QList<qsizetype> m_makerOf; ///< applications of one maker, joined by prefix, team or word
    QHash<qsizetype, qsizetype> m_makerSize;
};

// The names directly inside the folder at `path`; nothing for a file; none at all when it is a
// link, cannot be listed or holds too many entries to look through.
std::optional<QStringList> entriesOf(const QString &path)
{
    const QByteArray native = path.toUtf8();
    struct stat status {
    };
    if (::lstat(native.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return std::nullopt;
    if (!S_ISDIR(status.st_mode))
        return QStringList();
    DIR *folder = ::opendir(native.constData());
    if (!folder)
        return std::nullopt;
    QStringList names;
    bool complete = true;
    while (const dirent *entry = ::readdir(folder)) {
        const QString name = QString::fromUtf8(entry->d_name);
        if (name == u"."_s || name == u".."_s)
            continue;
        if (names.size() == Config::makerFolderEntries) {
            complete = false;
            break;
        }
        names.append(name);
    }
    ::closedir(folder);
    return complete ? std::optional(names) : std::nullopt;
}

// Whether nothing inside a maker folder is named after, or claimed by, another known application.
bool holdsOnlyItsMakers(const Claimants &claimants, const LibrarySnapshot::Item &folder, qsizetype app)
{
    const std::optional<QStringList> entries = entriesOf(folder.url);
    if (!entries)
        return false;
    return std::all_of(entries->cbegin(), entries->cend(), [&](const QString &name) {
        const Apps others = claimants.evidenceOn(name, LeftoverNames::identityKeys(name, folder.location));
        return std::all_of(others.cbegin(), others.cend(), [&](qsizetype other) { return other == app; });
    });
}

} // namespace

RelatedClaims::RelatedClaims(const LibrarySnapshot &snapshot, const QList<AppIdentity> &bystanders)
{
    QList<AppIdentity> apps = snapshot.knownApps();
    const qsizetype offered = apps.size();
    // An old copy of a known app, left in the Trash by its updater, is that app: it takes nothing from it.
    for (const AppIdentity &bystander : bystanders) {
        if (std::none_of(apps.cbegin(), apps.cend(), [&](const AppIdentity &app) {
                return app.id() == bystander.id() || app.bundleID == bystander.bundleID;
            }))
            apps.append(bystander);
    }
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
        // Some known application's claim, kept whoever wins: the item is no removed app's.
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
        if (tied || best->app >= offered)
            continue;
        if (best->tier == Tier::maker && claimants.makerSize(best->app) > 1)
            continue;
        // A continued identifier is specific enough to win over looser ties to other apps; a name
        // or a maker is not, so anything that points to another app keeps the item from both,
        // unless that app's name is only the beginning of the winner's, which the item continues.
        if (best->reason.rule != LeftoverReason::Rule::identifierContinued) {
            const bool byName = best->reason.rule == LeftoverReason::Rule::nameContinued;
            const Apps evidence = claimants.evidenceOn(item.name, item.keys);
            if (std::any_of(evidence.cbegin(), evidence.cend(), [&](qsizetype app) {
                    return app != best->app && !(byName && claimants.nameExtends(best->app, app));
                }))
                continue;
        }
        if (best->reason.rule == LeftoverReason::Rule::makerFolder && !holdsOnlyItsMakers(claimants, item, best->app))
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
