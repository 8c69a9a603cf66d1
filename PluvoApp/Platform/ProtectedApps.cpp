/*
 * Stores a list of bundle identifiers as JSON and updates it by reading, editing and rewriting the
 * whole list. An update goes through the same reading step as a plain lookup, so content that
 * fails to parse stops it before anything is written. Lists are kept sorted and free of
 * duplicates, which lets an update compare old and new directly and skip the write when they
 * match.
 */
#include "Platform/ProtectedApps.h"

#include "Language/Lang.h"
#include "System/BoundedFile.h"
#include "System/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace ProtectedApps {

namespace {

namespace Config {
constexpr int format = 1;
// A few thousand identifiers fit many times over; anything larger is not ours.
constexpr qint64 maxBytes = 1024 * 1024;
constexpr qsizetype maxIdentifier = 255;
} // namespace Config

QString parentOf(const QString &path)
{
    // "/a/b" gives "/a"; a path without a slash comes back whole, since left(-1) returns the full
    // string.
    return path.left(path.lastIndexOf(u'/'));
}

// A bundle identifier is one printable word; anything else in the list means the file is not ours.
bool isIdentifier(const QString &text)
{
    if (text.isEmpty() || text.size() > Config::maxIdentifier)
        return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace() || !c.isPrint() || c == u'/'; });
}

QStringList sortedUnique(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

Reading refused(const QString &file, const QString &ko, const QString &en)
{
    return {.bundleIDs = {}, .problem = L(ko, en) + u": "_s + file};
}

std::optional<QStringList> parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject object = document.object();
    // Bytes that are not JSON, or a top-level array, leave an empty object, whose missing format
    // reads as 0 and so fails against 1.
    if (error.error != QJsonParseError::NoError || object[u"format"_s].toInt() != Config::format
        || !object[u"bundleIDs"_s].isArray())
        return std::nullopt;
    QStringList ids;
    for (const QJsonValue &value : object[u"bundleIDs"_s].toArray()) {
        // One bad entry rejects the whole list; skipping it would drop it for good at the next
        // write.
        if (!value.isString() || !isIdentifier(value.toString()))
            return std::nullopt;
        ids.append(value.toString());
    }
    // A file listing "b", "a", "a" reads as "a", "b", so protecting "a" again counts as no change.
    return sortedUnique(ids);
}

QByteArray encode(const QStringList &ids)
{
    const QJsonObject document {{u"format"_s, Config::format}, {u"bundleIDs"_s, QJsonArray::fromStringList(ids)}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// The config home may be shared with other programs; our folder in it is private.
bool makeFolder(const QString &folder)
{
    if (!QDir().mkpath(parentOf(folder)))
        return false;
    // The 0700 mode applies only when the folder is created here. EEXIST is also what a plain file
    // of that name gives, hence the folder check that follows.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(folder).isDir();
}

} // namespace

QString fileOf(const QString &home)
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules ignore a relative value.
    const QString base = configHome.startsWith(u'/') ? configHome : home + u"/.config"_s;
    return QDir::cleanPath(base + u"/Trellow Pluvo/protected.json"_s);
}

Reading read(const QString &file)
{
    const QFileInfo info(file);
    // exists() follows links, so a dangling link looks missing; the second test sends it on to the
    // read instead of taking it for an empty list.
    if (!info.exists() && !info.isSymLink())
        return {};
    const std::optional<QByteArray> bytes = BoundedFile::read(file, Config::maxBytes);
    if (!bytes)
        return refused(file, u"보호한 앱 목록을 읽을 수 없습니다"_s, u"cannot read the list of protected apps"_s);
    std::optional<QStringList> ids = parse(*bytes);
    if (!ids)
        return refused(file, u"보호한 앱 목록이 손상되어 그대로 두었습니다"_s,
            u"the list of protected apps is damaged and was left as it is"_s);
    return {.bundleIDs = std::move(*ids), .problem = {}};
}

Reading change(const QString &file, const QStringList &bundleIDs, bool protect)
{
    Reading reading = read(file);
    if (!reading.isUsable())
        return reading;
    QStringList ids = reading.bundleIDs;
    for (const QString &id : bundleIDs) {
        // Checked only when adding, because parse() would refuse a file holding such an
        // identifier. The call stops before any write, even if earlier identifiers were good.
        if (protect && !isIdentifier(id))
            return {.bundleIDs = reading.bundleIDs,
                .problem = L(u"번들 식별자가 아닙니다: "_s, u"not a bundle identifier: "_s) + id};
        if (protect)
            ids.append(id);
        else
            ids.removeAll(id);
    }
    ids = sortedUnique(ids);
    if (ids == reading.bundleIDs)
        return reading;
    if (!makeFolder(parentOf(file)) || !WholeFile::write(file, encode(ids), WholeFile::Existing::replace))
        return refused(file, u"보호한 앱 목록을 저장하지 못했습니다"_s, u"could not save the list of protected apps"_s);
    return {.bundleIDs = ids, .problem = {}};
}

} // namespace ProtectedApps
