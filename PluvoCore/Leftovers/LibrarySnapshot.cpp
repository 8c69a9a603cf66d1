/*
 * Reads the searched folders once, in the constructor, and answers every later question from
 * memory. Each item is stored with its keys and job, and index() then files its position in
 * m_items under its keys, job programs and name. Those positions are what the tables hold, so the
 * item list must be complete before indexing and keep its order afterwards. scan() takes one
 * application, narrows the items through candidates() and sorts them into system, shared, exact or
 * name matches. isClaimed() goes the other way, from one item to whichever known application may
 * claim it.
 */
#include "Leftovers/LibrarySnapshot.h"

#include "Leftovers/LeftoverNames.h"
#include "Leftovers/LeftoverReasons.h"

#include <QDirIterator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The names directly in `folder`, hidden ones left out, in character-code order; nothing when
// the folder is missing or cannot be listed.
QStringList children(const QString &folder)
{
    QStringList names;
    // QDir::System brings in entries such as broken symbolic links, which would otherwise go
    // unlisted. Hidden entries are requested too, but names with a leading dot are dropped below.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        QString name = it.fileName();
        if (!name.startsWith(u'.'))
            names.append(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The keys of one item: those read off its name, then the bundles its launchd job names.
QStringList itemKeys(const QString &name, const QString &location, const LaunchdJob &job)
{
    QStringList keys = LeftoverNames::identityKeys(name, location);
    // The associated bundles come as a set, so their order may vary. Skipping those already
    // present keeps an item from being filed twice under one key.
    for (const QString &id : job.associatedBundleIDs) {
        if (!keys.contains(id))
            keys.append(id);
    }
    return keys;
}

bool meets(const QStringList &keys, const QSet<QString> &owned)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return owned.contains(key); });
}

// Callers end the prefix with a dot, so "com.maker.app." meets "com.maker.app.helper" but not
// "com.maker.application".
bool anyStartsWith(const QStringList &keys, const QString &prefix)
{
    return std::any_of(keys.cbegin(), keys.cend(), [&](const QString &key) { return key.startsWith(prefix); });
}

// Folds letter case one code point at a time, as a case-insensitive comparison of two names
// does, so that names that compare equal share one hash key.
QString folded(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        // A surrogate pair is folded as one code point and the index skips its second half. An
        // unpaired surrogate goes through as a single unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const char32_t fold = QChar::toCaseFolded(code);
        if (QChar::requiresSurrogates(fold)) {
            result.append(QChar(QChar::highSurrogate(fold)));
            result.append(QChar(QChar::lowSurrogate(fold)));
        } else {
            result.append(QChar(char16_t(fold)));
        }
    }
    return result;
}

template<typename Entries>
void appendPrefixed(const Entries &entries, const QString &prefix, QList<qsizetype> &out)
{
    // The entries must be sorted by text. Those sharing a prefix then form one run, beginning at
    // the first entry not less than the prefix, and the loop stops at the first entry outside it.
    auto it = std::lower_bound(entries.cbegin(), entries.cend(), prefix,
        [](const auto &entry, const QString &text) { return entry.first < text; });
    for (; it != entries.cend() && it->first.startsWith(prefix); ++it)
        out.append(it->second);
}

} // namespace

// m_known is declared before m_owners, so the list has been moved into place when the owner index
// is built from it. Owner positions are therefore positions in m_known.
LibrarySnapshot::LibrarySnapshot(const LeftoverFinder &finder, QList<AppIdentity> knownApps)
    : m_known(std::move(knownApps))
    , m_owners(m_known)
{
    const QString userLibrary = finder.home + u"/Library"_s;
    for (const QString &location : LeftoverFinder::userLocations()) {
        // Without access, container folders contribute no items at all. The flag is passed on with
        // each scan so that a short result can be told from a complete one.
        if (LeftoverFinder::containerLocations().contains(location) && !finder.canReadContainers) {
            m_skippedForPermission = true;
            continue;
        }
        read(userLibrary + u'/' + location, location, false);
    }
    for (const QString &location : LeftoverFinder::systemLocations())
        read(finder.systemLibrary + u'/' + location, location, true);
    index();
}

void LibrarySnapshot::read(const QString &folder, const QString &location, bool isSystem)
{
    const bool holdsJobs = LeftoverFinder::launchdLocations().contains(location);
    for (const QString &name : children(folder)) {
        Item item {.url = folder + u'/' + name, .name = name, .location = location, .isSystem = isSystem};
        if (holdsJobs)
            item.job = launchdJob(item.url, location);
        item.keys = itemKeys(name, location, item.job);
        m_items.append(std::move(item));
    }
}

// Runs once, after all reading. The two pair lists are sorted only when filled, because
// appendPrefixed searches them by halves.
void LibrarySnapshot::index()
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        for (const QString &key : item.keys) {
            m_itemsByKey[key].append(i);
            m_keys.append({key, i});
        }
        for (const QString &program : item.job.programPaths)
            m_programs.append({program, i});
        // The same condition guards the name rule in isClaimed(); the two must change together, or
        // a scan and a claim check would disagree about an item.
        if (!item.isSystem && LeftoverFinder::nameMatchLocations().contains(item.location))
            m_itemsByName[folded(item.name)].append(i);
    }
    std::sort(m_keys.begin(), m_keys.end());
    std::sort(m_programs.begin(), m_programs.end());
    for (qsizetype position = 0; position < m_known.size(); ++position) {
        m_knownByName[folded(m_known.at(position).name)].append(position);
        m_knownUrls.insert(m_known.at(position).url);
    }
}

LeftoverScan LibrarySnapshot::scan(const AppIdentity &app) const
{
    // Known entries with the application's own id are passed over as owners; otherwise it would
    // appear to share its items with itself. If it is not among the known ones, nothing is
    // excluded.
    QList<qsizetype> excluded;
    for (qsizetype position = 0; position < m_known.size(); ++position) {
        if (m_known.at(position).id() == app.id())
            excluded.append(position);
    }
    const QSet<QString> owned = app.ownedIdentities();
    const QString bundlePrefix = app.bundleID + u'.';
    const bool unique = nameIsUnique(app, excluded);

    LeftoverScan result {.skippedForPermission = m_skippedForPermission};
    for (const qsizetype index : candidates(app, owned)) {
        const Item &item = m_items.at(index);
        const std::optional<qsizetype> owner = m_owners.firstOwner(item.keys, excluded);
        // The application's own claim: a key it owns or a program of the item's job inside it.
        const auto own = [&] { return LeftoverReasons::own(item.name, item.location, item.job, app); };
        if (item.isSystem) {
            // Another application's claim keeps a system item out: it is never offered as shared.
            if (owner)
                continue;
            // System items are reported only on the application's own claim; a matching name is
            // not enough here.
            if (const std::optional<LeftoverReason> reason = own())
                result.items.append({item.url, LeftoverKind::systemArea(), *reason});
        } else if (owner) {
            const AppIdentity &other = m_known.at(*owner);
            // An item with another owner is shared only if this application has a stake in its
            // keys. With bundle identifier "com.maker.app", an item keyed "com.maker.app.helper"
            // and owned by another application is reported as shared. If neither test holds, the
            // item is left out, even when its name matches.
            if (meets(item.keys, owned) || anyStartsWith(item.keys, bundlePrefix))
                result.items.append({item.url, LeftoverKind::shared(other.name),
                    LeftoverReasons::sharedWith(item.name, item.location, item.job, other)});
        } else if (const std::optional<LeftoverReason> reason = own()) {
            result.items.append({item.url, LeftoverKind::exact(), *reason});
        } else if (unique && LeftoverNames::matchesName(item.name, item.location, app)) {
            result.items.append({item.url, LeftoverKind::nameMatch(), LeftoverReasons::nameMatch(item.name, app)});
        }
    }
    return result;
}

bool LibrarySnapshot::isClaimed(qsizetype index) const
{
    const Item &item = m_items.at(index);
    if (m_owners.firstOwner(item.keys))
        return true;
    for (const QString &program : item.job.programPaths) {
        // Looks up each enclosing folder of the program instead of comparing it with every
        // application. "/Applications/App.app/Contents/run" tries "/Applications",
        // "/Applications/App.app" and "/Applications/App.app/Contents". The search starts at 1 to
        // pass the leading slash, and the full path itself is not tried, as a program has to lie
        // inside the bundle.
        for (qsizetype slash = program.indexOf(u'/', 1); slash > 0; slash = program.indexOf(u'/', slash + 1)) {
            if (m_knownUrls.contains(program.left(slash)))
                return true;
        }
    }
    if (item.isSystem || !LeftoverFinder::nameMatchLocations().contains(item.location))
        return false;
    // The folded name only narrows the choice; the case-insensitive comparison decides, as it does
    // in nameIsUnique().
    const auto namedLike = [&](const QString &name) {
        const QList<qsizetype> sameName = m_knownByName.value(folded(name));
        return std::any_of(sameName.cbegin(), sameName.cend(), [&](qsizetype position) {
            return QString::compare(m_known.at(position).name, name, Qt::CaseInsensitive) == 0;
        });
    };
    if (namedLike(item.name))
        return true;
    const QString updater = LeftoverFinder::updaterCacheSuffix();
    // In the updater cache location the name gets a second try with the suffix cut off, whatever
    // its letter case.
    return item.location == LeftoverFinder::updaterCacheLocation() && item.name.size() >= updater.size()
        && item.name.endsWith(updater, Qt::CaseInsensitive) && namedLike(item.name.chopped(updater.size()));
}

bool LibrarySnapshot::nameIsUnique(const AppIdentity &app, const QList<qsizetype> &excluded) const
{
    const QList<qsizetype> sameName = m_knownByName.value(folded(app.name));
    return std::none_of(sameName.cbegin(), sameName.cend(), [&](qsizetype position) {
        return !excluded.contains(position)
            && QString::compare(m_known.at(position).name, app.name, Qt::CaseInsensitive) == 0;
    });
}

// Only items that meet one of the application's keys, carry a key beginning with its bundle
// identifier, run a program inside its bundle or are named like it can be reported; the indexes
// find exactly those, in result order.
QList<qsizetype> LibrarySnapshot::candidates(const AppIdentity &app, const QSet<QString> &owned) const
{
    QList<qsizetype> found;
    // The set yields its keys in no fixed order, and one item may be found by several routes.
    // Sorting the positions and removing repeats restores result order, with each item once.
    for (const QString &key : owned)
        found.append(m_itemsByKey.value(key));
    appendPrefixed(m_keys, app.bundleID + u'.', found);
    appendPrefixed(m_programs, app.url + u'/', found);
    found.append(m_itemsByName.value(folded(app.name)));
    // This look-up ignores which location the item is in; scan() leaves that decision to
    // LeftoverNames::matchesName.
    found.append(m_itemsByName.value(folded(app.name + LeftoverFinder::updaterCacheSuffix())));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
