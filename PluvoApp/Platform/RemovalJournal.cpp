#include "Platform/RemovalJournal.h"

#include "System/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace RemovalJournal {

namespace {

namespace Config {
constexpr int format = 1;
const auto suffix = u".json"_s;
// A journal holds a few hundred bytes per item; anything this large is not one of ours.
constexpr qint64 maxBytes = 64 * 1024 * 1024;
} // namespace Config

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString uniqueTag()
{
    return QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
}

// The data home may be shared with other programs; our two folders in it are private, since a
// journal lists what the user removed.
bool makeFolder(const QString &folder)
{
    const QString appFolder = parentOf(folder);
    if (!QDir().mkpath(parentOf(appFolder)))
        return false;
    for (const QString &path : {appFolder, folder}) {
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(folder).isDir();
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QByteArray encode(const JournaledRemoval &removal)
{
    QJsonArray items;
    for (const JournalEntry &entry : removal.items) {
        items.append(QJsonObject {
            {u"path"_s, entry.path},
            {u"trashPath"_s, optionalText(entry.placement ? std::optional(entry.placement->path) : std::nullopt)},
            {u"infoPath"_s, optionalText(entry.placement ? std::optional(entry.placement->infoPath) : std::nullopt)},
        });
    }
    const QJsonObject document {
        {u"format"_s, Config::format},
        {u"removedAt"_s, timeText(removal.removedAt)},
        {u"undoneAt"_s, optionalText(removal.undoneAt ? std::optional(timeText(*removal.undoneAt)) : std::nullopt)},
        {u"items"_s, items},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::optional<QDateTime> parseTime(const QJsonValue &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

std::optional<JournalEntry> parseEntry(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QString path = object[u"path"_s].toString();
    if (!path.startsWith(u'/'))
        return std::nullopt;
    const QJsonValue trashPath = object[u"trashPath"_s];
    const QJsonValue infoPath = object[u"infoPath"_s];
    if (trashPath.isNull() && infoPath.isNull())
        return JournalEntry {.path = path, .placement = std::nullopt};
    if (!trashPath.toString().startsWith(u'/') || !infoPath.toString().startsWith(u'/'))
        return std::nullopt;
    return JournalEntry {
        .path = path, .placement = TrashPlacement {.path = trashPath.toString(), .infoPath = infoPath.toString()}};
}

} // namespace

QString folderOf(const QString &home)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules ignore a relative value.
    const QString base = dataHome.startsWith(u'/') ? dataHome : home + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/Trellow Pluvo/removals"_s);
}

std::optional<QString> write(const QString &folder, const RemovalReport &report, const QDateTime &now)
{
    if (report.trashed.isEmpty() || !makeFolder(folder))
        return std::nullopt;
    JournaledRemoval removal {.file = {}, .removedAt = now.toUTC(), .undoneAt = std::nullopt, .items = {}};
    for (const QString &path : report.trashed) {
        const auto placement = report.placements.constFind(path);
        removal.items.append({.path = path,
            .placement = placement == report.placements.cend() ? std::nullopt : std::optional(*placement)});
    }
    // Names sort by time, so the newest removal is found without reading every journal.
    const QString file
        = folder + u'/' + removal.removedAt.toString(u"yyyyMMdd-HHmmss-zzz"_s) + u'-' + uniqueTag() + Config::suffix;
    if (!WholeFile::write(file, encode(removal), WholeFile::Existing::keep))
        return std::nullopt;
    return file;
}

std::optional<JournaledRemoval> read(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || input.size() > Config::maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    const QJsonObject object = document.object();
    if (error.error != QJsonParseError::NoError || object[u"format"_s].toInt() != Config::format)
        return std::nullopt;
    const std::optional<QDateTime> removedAt = parseTime(object[u"removedAt"_s]);
    const QJsonValue undone = object[u"undoneAt"_s];
    const std::optional<QDateTime> undoneAt = undone.isNull() ? std::nullopt : parseTime(undone);
    if (!removedAt || (!undone.isNull() && !undoneAt) || !object[u"items"_s].isArray())
        return std::nullopt;
    JournaledRemoval removal {.file = file, .removedAt = *removedAt, .undoneAt = undoneAt, .items = {}};
    for (const QJsonValue &value : object[u"items"_s].toArray()) {
        std::optional<JournalEntry> entry = parseEntry(value);
        if (!entry)
            return std::nullopt;
        removal.items.append(std::move(*entry));
    }
    return removal;
}

QList<JournaledRemoval> list(const QString &folder)
{
    QList<JournaledRemoval> removals;
    const QStringList names = QDir(folder).entryList({u"*"_s + Config::suffix}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (std::optional<JournaledRemoval> removal = read(folder + u'/' + name))
            removals.append(std::move(*removal));
    }
    std::stable_sort(removals.begin(), removals.end(), [](const JournaledRemoval &a, const JournaledRemoval &b) {
        return a.removedAt != b.removedAt ? a.removedAt > b.removedAt : a.file > b.file;
    });
    return removals;
}

bool markUndone(const JournaledRemoval &removal, const QDateTime &now)
{
    JournaledRemoval undone = removal;
    undone.undoneAt = now.toUTC();
    return WholeFile::write(removal.file, encode(undone), WholeFile::Existing::replace);
}

} // namespace RemovalJournal
