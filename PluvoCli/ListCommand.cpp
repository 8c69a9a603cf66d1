/*
 * Prints the installed apps, filtered and sorted by the list model, as a table or as JSON. The
 * sort word is checked before anything is loaded, then the model gets its filter and order, and
 * the visible rows are measured if sizes are shown or sorted by. Rows are read from the model
 * again after measuring, because sizes and order can change there. Folders that could not be read
 * are reported without changing the exit status.
 */
#include "ListCommand.h"

#include "CliJson.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Model/ListOrder.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QJsonObject appJson(const AppRow &row, bool isProtected, bool sizes)
{
    QJsonObject app = CliJson::identity(row.app);
    // A date ISO 8601 cannot write in four-digit years is no date.
    const QString lastUsed = row.lastUsed ? row.lastUsed->toUTC().toString(Qt::ISODate) : QString();
    // Times are given in UTC: 09:30 at UTC+2 on 1 May 2024 becomes 2024-05-01T07:30:00Z. A missing
    // date and one that cannot be written both end up as null.
    app.insert(u"lastUsed"_s, lastUsed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lastUsed));
    app.insert(u"isRunning"_s, row.isRunning);
    app.insert(u"isActiveInBackground"_s, row.isActiveInBackground);
    app.insert(u"isProtected"_s, isProtected);
    // These keys follow --sizes alone, so sorting by size without it measures the apps but leaves
    // the numbers out. A bundle with no measured size counts as 0.
    if (sizes) {
        app.insert(u"bytes"_s, row.totalBytes());
        app.insert(u"bundleBytes"_s, row.bytes.value(row.id(), 0));
    }
    return app;
}

} // namespace

QCoro::Task<CliExit> runList(CliSession &session, CliArguments arguments)
{
    const QStringList sortWords = arguments.valuesOf(u"sort"_s);
    ListSort sort = ListSort::name;
    if (!sortWords.isEmpty()) {
        const std::optional<ListSort> named = ListOrder::fromName(sortWords.constLast());
        // A repeated option is refused, not settled by the last word: --sort size --sort name ends
        // here, with both words in the message.
        if (sortWords.size() > 1 || !named) {
            session.console().error(L(u"--sort는 한 번, name, size, last-used 중 하나로 주세요: "_s,
                                        u"--sort takes one of name, size, last-used, once: "_s)
                + sortWords.join(u' '));
            co_return CliExit::usage;
        }
        sort = *named;
    }
    co_await session.load();
    AppListModel &model = session.model();
    // The list is still printed, without the apps of the folders that could not be read.
    const QStringList unreadable = model.unreadableFolders();
    if (!unreadable.isEmpty())
        session.console().error(ListWording::unreadableFolders(unreadable));
    // The filter has to be set before the ids are collected below, so that --unused measures only
    // the apps it will show.
    model.setFilter(arguments.has(u"unused"_s) ? ListFilter::unused : ListFilter::all);
    model.setSort(sort);
    const bool sizes = arguments.has(u"sizes"_s);
    // Ordering by size needs every size, whether or not they are printed.
    if (sizes || sort == ListSort::size) {
        QStringList ids;
        for (const AppRow &row : model.visibleRows())
            ids.append(row.id());
        co_await session.prepare(ids);
    }
    // Taken after prepare(), so the rows carry their sizes and a size sort can use them.
    const QList<AppRow> rows = model.visibleRows();

    if (arguments.has(u"json"_s)) {
        QJsonArray apps;
        for (const AppRow &row : rows)
            apps.append(appJson(row, model.isProtected(row), sizes));
        session.console().printData(
            CliJson::text({{u"apps"_s, apps}, {u"unreadable"_s, QJsonArray::fromStringList(unreadable)}}));
        co_return CliExit::ok;
    }

    QList<QStringList> table;
    for (const AppRow &row : rows) {
        QStringList state;
        if (row.isRunning)
            state.append(ListWording::running());
        if (row.isActiveInBackground)
            state.append(ListWording::inBackground());
        if (model.isProtected(row))
            state.append(ListWording::protectedApp());
        // A row has four cells, or five with --sizes. The size goes in before last use and state,
        // and several states share the final cell.
        QStringList cells {row.app.name, row.app.bundleID};
        if (sizes)
            cells.append(Format::bytes(row.totalBytes()));
        cells += {Format::lastUsed(model.monthsSinceUse(row)), state.join(u", "_s)};
        table.append(cells);
    }
    session.console().table(table);
    co_return CliExit::ok;
}
