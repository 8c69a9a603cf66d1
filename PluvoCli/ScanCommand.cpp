/*
 * Finds the leftovers of the named apps and prints them as text or as one JSON object, moving
 * nothing. Each row's excluded paths are worked out once and handed to whichever output is chosen:
 * the JSON keeps such items in their usual lists and names them again under "excluded", while the
 * text shows them only among what is left in place. Both printers read row.scan without testing
 * it, so runScan passes over rows that have none.
 */
#include "ScanCommand.h"

#include "CliJson.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Language/LeftoverWording.h"
#include "SkippedNotice.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The found and related items of `row` on the list of items never to offer, in scan order.
QStringList excludedOf(const AppRow &row, const AppListModel &model)
{
    QStringList excluded;
    for (const Leftover &item : row.scan->items) {
        // An item that cannot be selected is left in place whatever the exclusion list says;
        // adding it here would make printScan show it twice.
        if (item.isSelectable() && model.isExcluded(item.url))
            excluded.append(item.url);
    }
    for (const RelatedLeftover &item : row.scan->related) {
        if (model.isExcluded(item.url))
            excluded.append(item.url);
    }
    return excluded;
}

QJsonObject scanJson(const AppRow &row, bool sizes, const QStringList &excluded)
{
    QJsonArray items;
    for (const Leftover &item : row.scan->items) {
        QJsonObject entry {{u"path"_s, item.url}, {u"kind"_s, CliJson::kindName(item.kind)},
            {u"reason"_s, CliJson::reason(item.reason)}};
        if (item.kind.kind == LeftoverKind::Case::shared)
            entry.insert(u"sharedWith"_s, item.kind.sharedWith);
        // Without --sizes the key is absent rather than 0, so a reader can tell "not measured"
        // from "empty".
        if (sizes)
            entry.insert(u"bytes"_s, row.bytes.value(item.url, 0));
        items.append(entry);
    }
    QJsonArray related;
    for (const RelatedLeftover &item : row.scan->related) {
        QJsonObject entry {{u"path"_s, item.url}, {u"reason"_s, CliJson::reason(item.reason)}};
        if (sizes)
            entry.insert(u"bytes"_s, row.relatedBytes.value(item.url, 0));
        related.append(entry);
    }
    QJsonObject scan {{u"app"_s, CliJson::identity(row.app)}, {u"items"_s, items},
        {u"skippedForPermission"_s, row.scan->skippedForPermission}, {u"related"_s, related}};
    // The bundle's own size sits in the same map as its leftovers, under the row's id.
    if (sizes)
        scan.insert(u"bundleBytes"_s, row.bytes.value(row.id(), 0));
    scan.insert(u"excluded"_s, QJsonArray::fromStringList(excluded));
    return scan;
}

void printScan(
    CliConsole &console, const AppRow &row, bool sizes, const QStringList &excluded, const QString &skippedNotice)
{
    // Gives a table row of one cell, or of two when sizes were measured.
    const auto sized = [&](const QString &path) {
        return sizes ? QStringList {u"    "_s + path, Format::bytes(row.bytesOf(path))}
                     : QStringList {u"    "_s + path};
    };
    // The title is added with the first item that matches, so a group with no items, or only
    // excluded ones, prints no bare heading.
    const auto group = [&](const QString &title, LeftoverKind::Case kind, QList<QStringList> &table) {
        bool titled = false;
        for (const Leftover &item : row.scan->items) {
            if (item.kind.kind != kind || excluded.contains(item.url))
                continue;
            if (!titled)
                table.append({u"  "_s + title});
            titled = true;
            table.append(sized(item.url));
        }
    };

    console.print(row.app.name + u" ("_s + row.app.bundleID + u')'
        + (sizes ? u"  "_s + Format::bytes(row.totalBytes()) : QString()));
    QList<QStringList> table {{u"  "_s + LeftoverWording::appGroupTitle()}, sized(row.id())};
    group(LeftoverWording::exactGroupTitle(), LeftoverKind::Case::exact, table);
    group(LeftoverWording::nameMatchGroupTitle() + u" — "_s + LeftoverWording::nameMatchNote(),
        LeftoverKind::Case::nameMatch, table);
    // One flag serves this loop and the next, so items left for their kind and items left by
    // exclusion share a single heading, printed by whichever comes first.
    bool leftTitled = false;
    for (const Leftover &item : row.scan->items) {
        if (item.isSelectable())
            continue;
        if (!leftTitled)
            table.append({u"  "_s + LeftoverWording::leftInPlaceTitle()});
        leftTitled = true;
        table.append({u"    "_s + item.url, LeftoverWording::leftInPlaceNote(item.kind)});
    }
    for (const QString &path : excluded) {
        if (!leftTitled)
            table.append({u"  "_s + LeftoverWording::leftInPlaceTitle()});
        leftTitled = true;
        table.append({u"    "_s + path, ExclusionWording::stayNote()});
    }
    bool relatedTitled = false;
    for (const RelatedLeftover &item : row.scan->related) {
        // Already listed above as staying in place.
        if (excluded.contains(item.url))
            continue;
        if (!relatedTitled)
            table.append({u"  "_s + LeftoverWording::relatedGroupTitle() + u" — "_s + LeftoverWording::relatedNote()});
        relatedTitled = true;
        // The reason goes in the last cell, so it is the second column without sizes and the third
        // with them.
        table.append(sized(item.url) << LeftoverWording::reason(item.reason));
    }
    console.table(table);
    if (row.scan->skippedForPermission)
        console.print(u"  "_s + skippedNotice);
}

} // namespace

QCoro::Task<CliExit> runScan(CliSession &session, CliArguments arguments)
{
    co_await session.load();
    const std::optional<QStringList> ids = co_await session.resolve(arguments.operands, false);
    if (!ids)
        co_return CliExit::usage;
    const bool sizes = arguments.has(u"sizes"_s);
    // Without sizes to print, the leftovers are only found: no folder tree is walked.
    co_await session.prepare(*ids, sizes ? AppListModel::Sizing::measured : AppListModel::Sizing::skipped);

    const bool json = arguments.has(u"json"_s);
    QJsonArray scans;
    // The notice depends on the home folder and the options, not on the app, so one text serves
    // every row.
    const QString skippedNotice = SkippedNotice::text(session.paths().home, arguments.has(u"no-containers"_s));
    for (qsizetype i = 0; i < ids->size(); ++i) {
        const AppRow *row = session.row(ids->at(i));
        if (!row || !row->scan)
            continue;
        const QStringList excluded = excludedOf(*row, session.model());
        if (json) {
            scans.append(scanJson(*row, sizes, excluded));
        } else {
            // A blank line separates the apps. The test is on the position in the list, so it is
            // also printed when the apps before this one were passed over.
            if (i > 0)
                session.console().print({});
            printScan(session.console(), *row, sizes, excluded, skippedNotice);
        }
    }
    // Printed once after the loop, so several apps still give one JSON document; with no scanned
    // row, "scans" is an empty array.
    if (json)
        session.console().printData(CliJson::text({{u"scans"_s, scans}}));
    co_return CliExit::ok;
}
