/*
 * Turns app identities and removal results into QJsonObject values and writes a finished document
 * out as one UTF-8 line. The commands combine these objects under their own top-level names and
 * pass the result to text() last, so terminal escaping happens once, over the whole document.
 * report() calls skipName() for the values of its skipped map. No state is kept between calls, and
 * QJsonObject keeps its keys sorted, so the order in which members are written here does not
 * affect the output.
 */
#include "CliJson.h"

#include "Language/LeftBehindWording.h"
#include "TerminalText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CliJson {

QJsonObject identity(const AppIdentity &app)
{
    // The teamID key stays present with a null value when there is no team, so a reader can tell
    // that from an empty string.
    return {
        {u"path"_s, app.url},
        {u"bundleID"_s, app.bundleID},
        {u"name"_s, app.name},
        {u"teamID"_s, app.teamID ? QJsonValue(*app.teamID) : QJsonValue(QJsonValue::Null)},
        {u"appGroups"_s, QJsonArray::fromStringList(app.appGroups)},
        {u"nestedBundleIDs"_s, QJsonArray::fromStringList(app.nestedBundleIDs)},
    };
}

// Having no default label lets the compiler warn when a new case is not handled; shared leaves the
// switch and takes the return below it.
QString kindName(const LeftoverKind &kind)
{
    switch (kind.kind) {
    case LeftoverKind::Case::exact:
        return u"exact"_s;
    case LeftoverKind::Case::nameMatch:
        return u"nameMatch"_s;
    case LeftoverKind::Case::systemArea:
        return u"systemArea"_s;
    case LeftoverKind::Case::shared:
        break;
    }
    return u"shared"_s;
}

QJsonObject reason(const LeftoverReason &reason)
{
    return {{u"rule"_s, reasonRuleName(reason.rule)}, {u"key"_s, reason.key}};
}

QString skipName(const SkipReason &reason)
{
    switch (reason.kind) {
    case SkipReason::Case::appRunning:
        return u"appRunning"_s;
    case SkipReason::Case::pluvoed:
        return u"pluvoed"_s;
    case SkipReason::Case::appNotRemoved:
        return u"appNotRemoved"_s;
    case SkipReason::Case::appProtected:
        return u"appProtected"_s;
    case SkipReason::Case::excluded:
        return u"excluded"_s;
    case SkipReason::Case::rejected:
        break;
    }
    // A rejection carries its own cause, so the name has two parts and a reader must split it at
    // the colon.
    return u"rejected:"_s + rejectionName(reason.rejection);
}

// Paths become the object keys in failed and skipped, so a tool can look one up directly. A key in
// leftBehind holds an array, since one entry can have several items.
QJsonObject report(const RemovalReport &report)
{
    QJsonObject failed;
    for (auto it = report.failed.cbegin(); it != report.failed.cend(); ++it)
        failed.insert(it.key(), it.value());
    QJsonObject skipped;
    for (auto it = report.skipped.cbegin(); it != report.skipped.cend(); ++it)
        skipped.insert(it.key(), skipName(it.value()));
    QJsonArray removedApps;
    for (const AppIdentity &app : report.removedApps)
        removedApps.append(app.url);
    QJsonObject leftBehind;
    for (auto it = report.leftBehind.cbegin(); it != report.leftBehind.cend(); ++it) {
        QJsonArray items;
        for (const LeftBehindItem &item : it.value()) {
            QJsonObject line {{u"path"_s, item.path}, {u"reason"_s, LeftBehindWording::key(item.reason)},
                {u"next"_s, LeftBehindWording::next(item)}};
            // The key is left out for other reasons, so its presence alone marks a shared item.
            if (item.reason == LeftBehindItem::Reason::shared)
                line.insert(u"sharedWith"_s, item.sharedWith);
            items.append(line);
        }
        leftBehind.insert(it.key(), items);
    }
    return {
        {u"trashed"_s, QJsonArray::fromStringList(report.trashed)},
        {u"failed"_s, failed},
        {u"skipped"_s, skipped},
        {u"removedApps"_s, removedApps},
        {u"endedHelpers"_s, QJsonArray::fromStringList(report.endedHelpers)},
        {u"stoppedJobs"_s, QJsonArray::fromStringList(report.stoppedJobs)},
        {u"leftBehind"_s, leftBehind},
    };
}

QByteArray text(const QJsonObject &document)
{
    // JSON escapes the C0 controls but leaves DEL, the C1 controls and the bidirectional
    // formatting characters raw, and those still drive a terminal the JSON is printed on. They
    // occur only inside strings, where a \u escape stands for the same character.
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Compact);
    // In UTF-8 each of them starts with one of these bytes; a text without any is printed as it
    // is, which spares a large listing two conversions.
    const auto mayStartEscape = [](char byte) {
        // Where char is signed, the byte 0xC2 reads as -62: it would match none of the high
        // values, yet pass as below 0x20. The cast keeps the comparisons in the range 0 to 255.
        const auto value = uchar(byte);
        return value < 0x20 || value == 0x7F || value == 0xC2 || value == 0xD8 || value == 0xE2;
    };
    // This test may let through more than needs escaping: U+202E and the em dash both start with
    // 0xE2. The loop below then decides by character.
    if (std::none_of(bytes.cbegin(), bytes.cend(), mayStartEscape))
        return bytes;
    const QString json = QString::fromUtf8(bytes);
    QString result;
    result.reserve(json.size());
    for (const QChar c : json) {
        if (TerminalText::needsEscape(c.unicode()))
            result += u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        else
            result += c;
    }
    return result.toUtf8();
}

} // namespace CliJson
