/*
 * Resets apps by moving the ticked part of their leftovers through the same model.remove that a
 * removal uses. Unlike the remove command, it leaves the model's ticks alone: a ResetPlanBuilder
 * for each row chooses the paths, and the plan is put together here from those choices. The rows
 * must be loaded, checked and prepared first, since the builders are made from them. The builders
 * are kept beside the plan because the JSON output needs the scan details they hold.
 */
#include "ResetCommand.h"

#include "CliJson.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/RemovalWording.h"
#include "Language/ResetWording.h"
#include "Model/ResetPlanBuilder.h"
#include "RemovalText.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The shape of `remove`'s plan: what will move, item by item, with the kind and the reason the
// finder gave it.
QJsonObject planJson(const RemovalPlan &plan, const QList<ResetPlanBuilder> &builders)
{
    // Walks the builders rather than the plan's requests, since the kind and reason are in each
    // row's scan. Going through the scan and keeping only ticked paths lists the items in scan
    // order.
    QJsonArray items;
    for (const ResetPlanBuilder &builder : builders) {
        if (!builder.row().scan)
            continue;
        const QStringList ticked = builder.tickedPaths();
        for (const Leftover &found : builder.row().scan->items) {
            if (!ticked.contains(found.url))
                continue;
            items.append(QJsonObject {{u"path"_s, found.url}, {u"app"_s, builder.row().id()},
                {u"kind"_s, CliJson::kindName(found.kind)}, {u"reason"_s, CliJson::reason(found.reason)},
                {u"bytes"_s, plan.sizes.value(found.url, 0)}});
        }
    }
    return {{u"apps"_s, QJsonArray::fromStringList(plan.appNames)}, {u"pathCount"_s, plan.pathCount},
        {u"bytes"_s, plan.bytes}, {u"items"_s, items}};
}

void printPlan(CliConsole &console, const RemovalPlan &plan)
{
    // A reset of several apps prints one headline for each, then a single summary and one table
    // for them all.
    for (const QString &name : plan.appNames)
        console.print(ResetWording::sheetHeadline(name));
    console.print(ResetWording::tickedSummary(plan));
    QList<QStringList> table;
    for (const RemovalRequest &request : plan.requests) {
        for (const QString &path : request.paths)
            table.append({u"  "_s + path, Format::bytes(plan.sizes.value(path, 0))});
    }
    console.table(table);
    RemovalText::printConfirmNote(console, plan);
}

void printReport(CliConsole &console, const AppListModel::Phase &phase)
{
    const RemovalReport &report = phase.report;
    // The headline takes the phase's own list of reset apps, not the names in the plan, so it
    // speaks of the outcome rather than the intention.
    console.print(ResetWording::resultHeadline(phase.resetApps, report, phase.bytes));
    if (!report.trashed.isEmpty())
        console.print(RemovalWording::emptyTrashNote());
    RemovalText::printNotMoved(console, report);
    RemovalText::printLeftBehind(console, report);
}

// Why a row cannot be reset, or nothing when it can: the app itself must stay where it is and be
// the person's to change.
std::optional<QString> refusal(const AppListModel &model, const AppRow &row)
{
    const QString nothing = L(u"아무것도 옮기지 않았습니다: "_s, u"nothing moved: "_s);
    // The Trash is tested first, so an app that is both in the Trash and protected gets the Trash
    // message.
    if (model.isInTrash(row))
        return nothing + L(u"이미 휴지통에 있는 앱입니다: "_s, u"the app is already in the Trash: "_s) + row.id()
            + L(u" (남은 파일은 'pluvo-cli remove --keep-app'으로 옮기세요)"_s,
                u" (move what it left with 'pluvo-cli remove --keep-app')"_s);
    if (model.isProtected(row))
        return nothing + ResetWording::protectedApp(row.app.name);
    return std::nullopt;
}

} // namespace

QCoro::Task<CliExit> runReset(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const bool json = arguments.has(u"json"_s);
    const bool dryRun = arguments.has(u"dry-run"_s);
    const bool asks = !dryRun && !arguments.has(u"yes"_s);
    // Asked before loading, so a run that could never be confirmed ends at once; a dry run or
    // --yes needs no terminal.
    if (asks && !console.inputIsTerminal()) {
        console.error(RemovalText::needsTerminal());
        co_return CliExit::usage;
    }

    co_await session.load();
    const std::optional<QStringList> ids = co_await session.resolve(arguments.operands, false);
    if (!ids)
        co_return CliExit::usage;
    AppListModel &model = session.model();
    for (const QString &id : *ids) {
        const AppRow *row = session.row(id);
        // An id without a row is not refused here; the loop that builds the plan leaves it out.
        if (const std::optional<QString> refused = row ? refusal(model, *row) : std::nullopt) {
            console.error(*refused);
            co_return CliExit::usage;
        }
    }
    co_await session.prepare(*ids);

    QList<ResetPlanBuilder> builders;
    RemovalPlan plan;
    // The same plan type serves removal and reset, so the flag is set before the plan is vetted
    // and carried out.
    plan.reset = true;
    for (const QString &id : *ids) {
        if (const AppRow *row = session.row(id)) {
            builders.append(ResetPlanBuilder(*row, session.paths().home, model.excludedPaths()));
            // The paths come from the builder just appended, so the plan and the later JSON
            // listing rest on the same choice of ticks.
            plan.add(*row, builders.constLast().tickedPaths());
        }
    }
    if (const QString refusal = model.vetPlan(plan).refusal; !refusal.isEmpty()) {
        console.error(L(u"아무것도 옮기지 않았습니다: "_s, u"nothing moved: "_s) + refusal);
        co_return CliExit::incomplete;
    }
    // The plan object exists even when nothing was ticked, so emptiness is read from its requests.
    // Having nothing to reset counts as success.
    if (plan.requests.isEmpty()) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, QJsonValue::Null}, {u"report"_s, QJsonValue::Null}}));
        else
            console.print(L(u"초기화할 항목이 없습니다"_s, u"Nothing to reset"_s));
        co_return CliExit::ok;
    }
    const QJsonObject planned = planJson(plan, builders);
    if (!json)
        printPlan(console, plan);
    if (dryRun) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
        co_return CliExit::ok;
    }
    if (asks) {
        // With --json no table has been printed, so the summary is put in front of the question.
        const QString question = json ? ResetWording::tickedSummary(plan) + u' ' : QString();
        if (!console.confirm(question + L(u"초기화할까요?"_s, u"Reset?"_s))) {
            console.error(L(u"취소했습니다. 아무것도 옮기지 않았습니다"_s, u"cancelled; nothing was moved"_s));
            if (json)
                console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
            co_return CliExit::incomplete;
        }
    }

    co_await model.remove(plan);
    const AppListModel::Phase phase = model.phase();
    if (json)
        console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, CliJson::report(phase.report)}}));
    else
        printReport(console, phase);
    // The code is ok only if no path failed and none was skipped; a declined question has already
    // returned incomplete above.
    const bool complete = phase.report.failed.isEmpty() && phase.report.skipped.isEmpty();
    co_return complete ? CliExit::ok : CliExit::incomplete;
}
