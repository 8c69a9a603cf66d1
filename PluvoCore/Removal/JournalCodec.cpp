#include "Removal/JournalCodec.h"

#include "Language/Lang.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace JournalCodec {

namespace {

// 1: places only; 2: places with the identities of the item and its info file.
constexpr int currentFormat = 2;
constexpr int formatWithoutIdentities = 1;

QString timeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Numbers as decimal text: JSON numbers are doubles, which lose the high bits of an inode.
QJsonObject identityJson(const FileIdentity &identity)
{
    return {
        {u"device"_s, QString::number(identity.device)},
        {u"inode"_s, QString::number(identity.inode)},
        {u"type"_s, QString::number(identity.type)},
        {u"size"_s, QString::number(identity.size)},
        {u"modifiedNs"_s, QString::number(identity.modifiedNs)},
    };
}

std::optional<FileIdentity> parseIdentity(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    bool ok[5] = {};
    const FileIdentity identity {
        .device = object[u"device"_s].toString().toULongLong(&ok[0]),
        .inode = object[u"inode"_s].toString().toULongLong(&ok[1]),
        .type = object[u"type"_s].toString().toUInt(&ok[2]),
        .size = object[u"size"_s].toString().toLongLong(&ok[3]),
        .modifiedNs = object[u"modifiedNs"_s].toString().toLongLong(&ok[4]),
    };
    for (const bool parsed : ok) {
        if (!parsed)
            return std::nullopt;
    }
    return identity;
}

QJsonObject entryJson(const JournalEntry &entry)
{
    QJsonObject object {{u"path"_s, entry.path}, {u"trashPath"_s, QJsonValue::Null}, {u"infoPath"_s, QJsonValue::Null}};
    if (const auto &placement = entry.placement) {
        object[u"trashPath"_s] = placement->path;
        object[u"infoPath"_s] = placement->infoPath;
        if (placement->item && placement->info) {
            object[u"item"_s] = identityJson(*placement->item);
            object[u"info"_s] = identityJson(*placement->info);
        }
    }
    return object;
}

std::optional<QDateTime> parseTime(const QJsonValue &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

std::optional<JournalEntry> parseEntry(const QJsonValue &value, int format)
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
    TrashPlacement placement {.path = trashPath.toString(), .infoPath = infoPath.toString()};
    // Recorded in pairs; an item whose identities could not be taken has neither.
    const bool identified = object.contains(u"item"_s) || object.contains(u"info"_s);
    if (format == currentFormat && identified) {
        placement.item = parseIdentity(object[u"item"_s]);
        placement.info = parseIdentity(object[u"info"_s]);
        if (!placement.item || !placement.info)
            return std::nullopt;
    }
    return JournalEntry {.path = path, .placement = std::move(placement)};
}

QString notAJournal()
{
    return L(u"온전한 삭제 기록이 아닙니다"_s, u"it is not a whole removal journal"_s);
}

QString tooManyItems(qsizetype count)
{
    return L(u"항목이 너무 많습니다 ("_s + QString::number(count) + u"개)"_s,
        u"it lists too many items ("_s + QString::number(count) + u')');
}

} // namespace

QByteArray encode(const JournaledRemoval &removal)
{
    // Written item by item into the document's empty list: one document holding every item would
    // take several times the journal's size while it is written. Compact: indented, a journal is a
    // third larger, and its size is what bounds how many items one can hold.
    const QJsonObject document {
        // An older journal marked undone keeps its format, so that it never passes for one whose
        // items simply lack their identities.
        {u"format"_s, removal.placesOnly ? formatWithoutIdentities : currentFormat},
        {u"removedAt"_s, timeText(removal.removedAt)},
        {u"undoneAt"_s, optionalText(removal.undoneAt ? std::optional(timeText(*removal.undoneAt)) : std::nullopt)},
        {u"items"_s, QJsonArray()},
    };
    const QByteArray frame = QJsonDocument(document).toJson(QJsonDocument::Compact);
    const QByteArrayView emptyItems = "\"items\":[]";
    const qsizetype split = frame.indexOf(emptyItems) + emptyItems.size() - 1;
    QByteArray bytes = frame.left(split);
    for (qsizetype i = 0; i < removal.items.size(); ++i) {
        if (i > 0)
            bytes += ',';
        bytes += QJsonDocument(entryJson(removal.items.at(i))).toJson(QJsonDocument::Compact);
    }
    bytes += frame.mid(split);
    return bytes;
}

JournalReading decode(QByteArray bytes, const QString &file)
{
    // Every item has one "path" key: counting them first turns a huge journal away before the
    // parser builds a document many times its size. The count after parsing is the one that holds.
    const qsizetype keys = bytes.count("\"path\"");
    if (keys > Config::maxItems)
        return {.removal = std::nullopt, .problem = tooManyItems(keys)};
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(bytes, &error).object();
    bytes = {};
    const int format = object[u"format"_s].toInt();
    if (error.error != QJsonParseError::NoError || (format != currentFormat && format != formatWithoutIdentities))
        return {.removal = std::nullopt, .problem = notAJournal()};
    const std::optional<QDateTime> removedAt = parseTime(object[u"removedAt"_s]);
    const QJsonValue undone = object[u"undoneAt"_s];
    const std::optional<QDateTime> undoneAt = undone.isNull() ? std::nullopt : parseTime(undone);
    const QJsonValue items = object[u"items"_s];
    if (!removedAt || (!undone.isNull() && !undoneAt) || !items.isArray())
        return {.removal = std::nullopt, .problem = notAJournal()};
    const QJsonArray array = items.toArray();
    if (array.size() > Config::maxItems)
        return {.removal = std::nullopt, .problem = tooManyItems(array.size())};
    JournaledRemoval removal {.file = file,
        .removedAt = *removedAt,
        .undoneAt = undoneAt,
        .items = {},
        .placesOnly = format == formatWithoutIdentities};
    removal.items.reserve(array.size());
    for (const QJsonValue &value : array) {
        std::optional<JournalEntry> entry = parseEntry(value, format);
        if (!entry)
            return {.removal = std::nullopt, .problem = notAJournal()};
        removal.items.append(std::move(*entry));
    }
    return {.removal = std::move(removal), .problem = {}};
}

} // namespace JournalCodec
