#include "Discovery/AppCatalog.h"

#include "System/PropertyList.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

using namespace Qt::StringLiterals;

namespace AppCatalog {

namespace Config {
const QStringList nestedDirs {
    u"Contents/Library/LoginItems"_s,
    u"Contents/XPCServices"_s,
    u"Contents/PlugIns"_s,
    u"Contents/Helpers"_s,
    u"Contents/Frameworks"_s,
    u"Contents/Library/LaunchServices"_s,
    u"Contents/Library/LaunchAgents"_s,
    u"Contents/MacOS"_s,
};
const QSet<QString> nestedExtensions {u"app"_s, u"xpc"_s, u"appex"_s};
const QString trashComponent = u"/.Trash/"_s;
const QString systemPrefix = u"/System/"_s;
const QString volumesPrefix = u"/Volumes/"_s;
const QString appExtension = u"app"_s;
} // namespace Config

namespace {

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The text after the last dot of the last component, compared exactly: "App" and "APP" are not "app".
QStringView extension(QStringView path)
{
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

bool isAppBundle(QStringView path)
{
    return extension(path) == Config::appExtension;
}

// One level, hidden names included, in the order the directory returns them; nothing when the
// folder cannot be listed (missing, not a folder, unreadable), and then why in `error`.
QStringList names(const QString &folder, int *error = nullptr)
{
    QStringList result;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        if (error)
            *error = errno;
        return result;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        result.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return result;
}

// A folder that is there but cannot be listed (no permission, a loop of links) may hold bundles:
// it is noted, since what it holds is unknown rather than absent. A missing folder, or a file where
// a folder could be, holds no bundles. A folder inside one already noted adds nothing to say.
void noteUnlisted(const QString &folder, int error, QStringList *unreadable)
{
    if (!unreadable || error == 0 || error == ENOENT || error == ENOTDIR)
        return;
    const bool told = std::any_of(unreadable->cbegin(), unreadable->cend(),
        [&folder](const QString &noted) { return folder == noted || folder.startsWith(noted + u'/'); });
    if (!told)
        unreadable->append(folder);
}

QStringList entries(const QString &folder, QStringList *unreadable = nullptr)
{
    int error = 0;
    QStringList result;
    for (const QString &name : names(folder, &error)) {
        if (!name.startsWith(u'.'))
            result.append(folder + u'/' + name);
    }
    noteUnlisted(folder, error, unreadable);
    return result;
}

std::optional<PropertyList> infoDictionary(const QString &bundle)
{
    return PropertyList::dictionaryFromFile(bundle + u"/Contents/Info.plist"_s);
}

QStringList nestedBundleIDs(const QString &bundle, const PropertyNode &info, const QString &excluding)
{
    QSet<QString> ids;
    if (const auto privileged = info.dictionary(u"SMPrivilegedExecutables"_s)) {
        for (const QString &key : privileged->keys()) {
            if (!key.isEmpty() && key != excluding)
                ids.insert(key);
        }
    }
    for (const QString &dir : Config::nestedDirs) {
        const QString folder = bundle + u'/' + dir;
        for (const QString &name : names(folder)) {
            if (!Config::nestedExtensions.contains(extension(name).toString()))
                continue;
            const auto nestedInfo = infoDictionary(folder + u'/' + name);
            if (!nestedInfo)
                continue;
            const auto id = nestedInfo->root().nonEmptyString(u"CFBundleIdentifier"_s);
            if (id && *id != excluding)
                ids.insert(*id);
        }
    }
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QString nameFromFile(const QString &path)
{
    const QString file = lastComponent(path);
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot > 0 ? file.left(dot) : file;
}

// A bundle inside another bundle: some folder above it is itself a ".app".
bool insideBundle(const QString &path)
{
    const QStringView parent = QStringView(path).left(qMax<qsizetype>(0, path.lastIndexOf(u'/')));
    const auto components = parent.split(u'/');
    return std::any_of(components.cbegin(), components.cend(), [](QStringView c) { return isAppBundle(c); });
}

bool isOwnerCandidate(const QString &path, const SystemRoot &root)
{
    if (!isAppBundle(path))
        return false;
    const QString standardized = QDir::cleanPath(path);
    return !root.contains(Config::volumesPrefix, standardized) && !standardized.contains(Config::trashComponent)
        && !insideBundle(standardized);
}

} // namespace

QStringList defaultAppDirs(const SystemRoot &root, const QString &home)
{
    return {
        root.path(u"/Applications"_s),
        root.path(u"/Applications/Utilities"_s),
        root.path(u"/System/Applications"_s),
        root.path(u"/System/Applications/Utilities"_s),
        QDir::cleanPath(home + u"/Applications"_s),
    };
}

std::optional<AppIdentity> identity(const QString &path, const SignatureReading &reader)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt;
    const auto info = infoDictionary(resolved);
    if (!info)
        return std::nullopt;
    const PropertyNode dict = info->root();
    const auto bundleID = dict.nonEmptyString(u"CFBundleIdentifier"_s);
    if (!bundleID)
        return std::nullopt;
    const QString name = dict.nonEmptyString(u"CFBundleDisplayName"_s)
                             .value_or(dict.nonEmptyString(u"CFBundleName"_s).value_or(nameFromFile(resolved)));
    const Signature signature = reader.signatureWithInfo(resolved, dict);
    return AppIdentity {
        .url = resolved,
        .bundleID = *bundleID,
        .name = name,
        .teamID = signature.teamID,
        .appGroups = signature.appGroups,
        .nestedBundleIDs = nestedBundleIDs(resolved, dict, *bundleID),
    };
}

namespace {

// The bundles are read side by side: a few hundred Info.plists, nested bundles and signatures
// read one after another would keep a single core busy while the list waits. This thread reads
// too, so that the work goes on when no pool thread is free (the catalog itself runs on one).
// The answers keep the order of `paths`.
QList<std::optional<AppIdentity>> identities(const QStringList &paths, const SignatureReading &reader)
{
    std::vector<std::optional<AppIdentity>> found(size_t(paths.size()));
    std::atomic<qsizetype> next = 0;
    const auto readAll = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            found[size_t(i)] = identity(paths.at(i), reader);
    };
    QFuture<void> helper = QtConcurrent::run(readAll);
    readAll();
    // A helper still queued runs here and finds nothing left.
    helper.waitForFinished();
    return QList<std::optional<AppIdentity>>(found.begin(), found.end());
}

} // namespace

namespace {

QStringList installedCandidates(const QStringList &appDirs, const SystemRoot &root, QStringList *unreadable = nullptr)
{
    QStringList candidates;
    for (const QString &folder : appDirs) {
        if (root.contains(Config::systemPrefix, folder))
            continue;
        int error = 0;
        for (const QString &name : names(folder, &error)) {
            if (isAppBundle(name))
                candidates.append(folder + u'/' + name);
        }
        noteUnlisted(folder, error, unreadable);
    }
    return candidates;
}

QStringList ownerCandidates(
    const QStringList &appDirs, const QStringList &elsewhere, const SystemRoot &root, QStringList *unreadable = nullptr)
{
    QStringList candidates;
    for (const QString &folder : appDirs) {
        for (const QString &entry : entries(folder, unreadable)) {
            if (isAppBundle(entry)) {
                candidates.append(entry);
                continue;
            }
            for (const QString &inner : entries(entry, unreadable)) {
                if (isAppBundle(inner))
                    candidates.append(inner);
            }
        }
    }
    for (const QString &path : elsewhere) {
        if (isOwnerCandidate(path, root))
            candidates.append(path);
    }
    return candidates;
}

QList<AppIdentity> installedFrom(
    const QList<std::optional<AppIdentity>> &found, const QString &excludingBundleID, const SystemRoot &root)
{
    QHash<QString, AppIdentity> byPath;
    for (const std::optional<AppIdentity> &app : found) {
        if (!app || app->bundleID == excludingBundleID || root.contains(Config::systemPrefix, app->url))
            continue;
        byPath.insert(app->url, *app);
    }
    QList<AppIdentity> apps = byPath.values();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal names are ordered by path, so that the list (and what scripts read of it) is the same
    // from run to run; the hash the apps were collected in has no order of its own.
    std::sort(apps.begin(), apps.end(), [&collator](const AppIdentity &a, const AppIdentity &b) {
        const int byName = collator.compare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.url < b.url;
    });
    return apps;
}

QList<AppIdentity> ownersFrom(const QList<std::optional<AppIdentity>> &found)
{
    QHash<QString, AppIdentity> byPath;
    for (const std::optional<AppIdentity> &app : found) {
        if (app)
            byPath.insert(app->url, *app);
    }
    // In path order, so that an item two apps claim is shown as shared with the same one each time.
    QList<AppIdentity> apps = byPath.values();
    std::sort(apps.begin(), apps.end(), [](const AppIdentity &a, const AppIdentity &b) { return a.url < b.url; });
    return apps;
}

} // namespace

QList<AppIdentity> installed(const QStringList &appDirs, const QString &excludingBundleID,
    const SignatureReading &reader, const SystemRoot &root)
{
    return installedFrom(identities(installedCandidates(appDirs, root), reader), excludingBundleID, root);
}

QList<AppIdentity> owners(
    const QStringList &appDirs, const QStringList &elsewhere, const SignatureReading &reader, const SystemRoot &root)
{
    return ownersFrom(identities(ownerCandidates(appDirs, elsewhere, root), reader));
}

// Most bundles are candidates of both lists: each distinct candidate path is read once and its
// identity handed to every list that names it, in that list's own candidate order.
Listing listing(const QStringList &appDirs, const QString &excludingBundleID, const QStringList &elsewhere,
    const SignatureReading &reader, const SystemRoot &root)
{
    QStringList unreadable;
    const QStringList forInstalled = installedCandidates(appDirs, root, &unreadable);
    const QStringList forOwners = ownerCandidates(appDirs, elsewhere, root, &unreadable);
    QStringList distinct;
    QHash<QString, qsizetype> index;
    for (const QStringList *list : {&forInstalled, &forOwners}) {
        for (const QString &path : *list) {
            if (!index.contains(path)) {
                index.insert(path, distinct.size());
                distinct.append(path);
            }
        }
    }
    const QList<std::optional<AppIdentity>> read = identities(distinct, reader);
    const auto pick = [&](const QStringList &candidates) {
        QList<std::optional<AppIdentity>> found;
        found.reserve(candidates.size());
        for (const QString &path : candidates)
            found.append(read.at(index.value(path)));
        return found;
    };
    return {.installed = installedFrom(pick(forInstalled), excludingBundleID, root),
        .owners = ownersFrom(pick(forOwners)),
        .unreadable = unreadable};
}

} // namespace AppCatalog
