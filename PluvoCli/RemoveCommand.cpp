#include "RemoveCommand.h"

#include "CliJson.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/RemovalWording.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QJsonObject planJson(const RemovalPlan &plan)
{
    return {{u"apps"_s, QJsonArray::fromStringList(plan.appNames)}, {u"pathCount"_s, plan.pathCount},
        {u"bytes"_s, plan.bytes}};
}

void printPlan(CliConsole &console, const RemovalPlan &plan)
{
    console.print(RemovalWording::confirmHeadline(plan));
    console.print(RemovalWording::confirmNames(plan));
    QList<QStringList> table;
    for (const RemovalRequest &request : plan.requests) {
        for (const QString &path : request.paths)
            table.append({u"  "_s + path, Format::bytes(plan.sizes.value(path, 0))});
    }
    console.table(table);
    console.print(RemovalWording::confirmNote());
}

void printReport(CliConsole &console, const RemovalReport &report, qint64 bytes)
{
    console.print(RemovalWording::resultHeadline(report, bytes));
    if (!report.trashed.isEmpty())
        console.print(RemovalWording::emptyTrashNote());
    if (report.failed.isEmpty() && report.skipped.isEmpty())
        return;
    console.print(RemovalWording::notMovedLabel().toUpper());
    QList<QStringList> table;
    // Both maps are ordered by path text, which is the order the result screen lists them in.
    for (auto it = report.failed.cbegin(); it != report.failed.cend(); ++it)
        table.append({u"  "_s + it.key(), it.value()});
    for (auto it = report.skipped.cbegin(); it != report.skipped.cend(); ++it)
        table.append({u"  "_s + it.key(), RemovalWording::skipText(it.value())});
    console.table(table);
}

} // namespace

QCoro::Task<CliExit> runRemove(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    co_await session.load();
    const std::optional<QStringList> ids = co_await session.resolve(arguments.operands, true);
    if (!ids)
        co_return CliExit::usage;
    co_await session.prepare(*ids);

    AppListModel &model = session.model();
    if (arguments.has(u"keep-app"_s)) {
        for (const QString &id : *ids)
            model.setChecked(id, id, false);
    }
    const std::optional<RemovalPlan> plan = model.makeRemovalPlan();
    const bool json = arguments.has(u"json"_s);
    if (!plan) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, QJsonValue::Null}, {u"report"_s, QJsonValue::Null}}));
        else
            console.print(L(u"휴지통으로 보낼 항목이 없습니다"_s, u"Nothing to move to the Trash"_s));
        co_return CliExit::ok;
    }
    if (!json)
        printPlan(console, *plan);
    if (arguments.has(u"dry-run"_s)) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, planJson(*plan)}, {u"report"_s, QJsonValue::Null}}));
        co_return CliExit::ok;
    }
    if (!arguments.has(u"yes"_s)) {
        if (!console.inputIsTerminal()) {
            console.error(L(u"--yes 없이는 아무것도 옮기지 않습니다: 표준 입력이 터미널이 아닙니다"_s,
                u"nothing moved: without --yes, confirmation needs a terminal on standard input"_s));
            co_return CliExit::usage;
        }
        const QString question = json ? RemovalWording::confirmHeadline(*plan) + u' ' : QString();
        if (!console.confirm(question + L(u"휴지통으로 보낼까요?"_s, u"Move to Trash?"_s))) {
            console.error(L(u"취소했습니다. 아무것도 옮기지 않았습니다"_s, u"cancelled; nothing was moved"_s));
            co_return CliExit::ok;
        }
    }

    co_await model.remove(*plan);
    const AppListModel::Phase phase = model.phase();
    if (json)
        console.printData(CliJson::text({{u"plan"_s, planJson(*plan)}, {u"report"_s, CliJson::report(phase.report)}}));
    else
        printReport(console, phase.report, phase.bytes);
    const bool complete = phase.report.failed.isEmpty() && phase.report.skipped.isEmpty();
    co_return complete ? CliExit::ok : CliExit::incomplete;
}
