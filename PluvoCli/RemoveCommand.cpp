/*
 * Carries a removal from the picked apps to the report: the options become ticks in the session's
 * model, the model turns its ticks into a plan, and that same plan is shown, confirmed and carried
 * out. The order follows from this shared state: the scans are read after prepare, and a tick
 * changed after makeRemovalPlan would come too late for the plan. The exit code tells a request
 * refused as given (usage) from one not carried out in full (incomplete).
 */
#include "RemoveCommand.h"

#include "CliJson.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/RemovalWording.h"
#include "RemovalText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The requests hold bare paths, so the kind and reason of each are looked up again in its app's
// scan. It runs before the removal, while the rows still describe what the plan was made from.
QJsonObject planJson(const RemovalPlan &plan, const CliSession &session)
{
    QJsonArray items;
    for (const RemovalRequest &request : plan.requests) {
        const AppRow *row = session.row(request.app.url);
        for (const QString &path : request.paths) {
            // These values stay for a path that neither list below contains, such as the bundle
            // itself: kind "app" and a null reason. A path without a measured size counts as 0
            // bytes.
            QJsonObject item {{u"path"_s, path}, {u"app"_s, request.app.url}, {u"kind"_s, u"app"_s},
                {u"reason"_s, QJsonValue::Null}, {u"bytes"_s, plan.sizes.value(path, 0)}};
            if (row && row->scan) {
                for (const Leftover &found : row->scan->items) {
                    if (found.url != path)
                        continue;
                    item.insert(u"kind"_s, CliJson::kindName(found.kind));
                    item.insert(u"reason"_s, CliJson::reason(found.reason));
                }
                for (const RelatedLeftover &related : row->scan->related) {
                    if (related.url != path)
                        continue;
                    item.insert(u"kind"_s, u"related"_s);
                    item.insert(u"reason"_s, CliJson::reason(related.reason));
                }
            }
            items.append(item);
        }
    }
    return {{u"apps"_s, QJsonArray::fromStringList(plan.appNames)}, {u"pathCount"_s, plan.pathCount},
        {u"bytes"_s, plan.bytes}, {u"items"_s, items}};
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
    RemovalText::printConfirmNote(console, plan);
}

void printReport(CliConsole &console, const RemovalReport &report, qint64 bytes)
{
    console.print(RemovalWording::resultHeadline(report, bytes));
    if (!report.trashed.isEmpty())
        console.print(RemovalWording::emptyTrashNote());
    RemovalText::printNotMoved(console, report);
    RemovalText::printLeftBehind(console, report);
}

// Whether `given`, a path as the user wrote it, names `path`: the same text once made absolute,
// or the same file through links on the way.
bool names(const QString &given, const QString &path)
{
    // A relative path is taken from the current folder, and cleanPath drops dot parts and a
    // trailing slash: in /Users/me, "./Library/Logs/" becomes "/Users/me/Library/Logs".
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(given));
    if (absolute == path)
        return true;
    // canonicalFilePath is empty for a path that does not exist; without the emptiness test, two
    // different missing paths would compare equal.
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return !canonical.isEmpty() && QFileInfo(path).canonicalFilePath() == canonical;
}

// Ticks the related items, which are never moved unless asked for, then unticks what the options
// leave out. An --exclude that names nothing found for the picked apps is refused with its path:
// a mistyped exclusion would otherwise move what was meant to stay.
std::optional<QString> untick(CliSession &session, const QStringList &ids, const CliArguments &arguments)
{
    AppListModel &model = session.model();
    const bool related = arguments.has(u"related"_s);
    const bool keepApp = arguments.has(u"keep-app"_s);
    const bool noNameMatches = arguments.has(u"no-name-matches"_s);
    const QStringList excluded = arguments.valuesOf(u"exclude"_s);
    QList<bool> excludeUsed(excluded.size(), false);
    for (const QString &id : ids) {
        const AppRow *row = session.row(id);
        if (!row)
            continue;
        QList<std::pair<QString, bool>> paths {{id, keepApp}};
        if (row->scan) {
            for (const Leftover &item : row->scan->items)
                paths.append({item.url, noNameMatches && item.kind.kind == LeftoverKind::Case::nameMatch});
            // Without --related these paths stay out of the list, so an --exclude that names one
            // of them counts as unused and is refused.
            for (const RelatedLeftover &item : row->scan->related) {
                if (!related)
                    continue;
                model.setChecked(item.url, id, true);
                paths.append({item.url, false});
            }
        }
        for (auto [path, leftOut] : paths) {
            // The search does not stop at a match: two --exclude options that spell the same path
            // differently must both be marked as used, or the second would be refused as naming
            // nothing.
            for (qsizetype i = 0; i < excluded.size(); ++i) {
                if (names(excluded[i], path)) {
                    excludeUsed[i] = true;
                    leftOut = true;
                }
            }
            if (leftOut)
                model.setChecked(path, id, false);
        }
    }
    // Only the first unused option is reported. The ticks have already been changed by then, so
    // the caller must stop rather than build a plan from them.
    const qsizetype unused = excludeUsed.indexOf(false);
    if (unused < 0)
        return std::nullopt;
    return L(u"--exclude가 가리키는 항목을 찾지 못했습니다: "_s, u"--exclude names nothing found for these apps: "_s)
        + excluded[unused];
}

} // namespace

QCoro::Task<CliExit> runRemove(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const bool json = arguments.has(u"json"_s);
    const bool dryRun = arguments.has(u"dry-run"_s);
    const bool asks = !dryRun && !arguments.has(u"yes"_s);
    // Said before the search, which can take a while, rather than after it.
    if (asks && !console.inputIsTerminal()) {
        console.error(RemovalText::needsTerminal());
        co_return CliExit::usage;
    }

    co_await session.load();
    const std::optional<QStringList> ids = co_await session.resolve(arguments.operands, true);
    if (!ids)
        co_return CliExit::usage;
    // Every app is checked before the leftovers are searched for, and one refused app stops the
    // whole command. --keep-app lifts the Trash check but not the protection check.
    for (const QString &id : *ids) {
        const AppRow *row = session.row(id);
        if (row && session.model().isInTrash(*row) && !arguments.has(u"keep-app"_s)) {
            console.error(L(u"아무것도 옮기지 않았습니다: 이미 휴지통에 있는 앱입니다: "_s,
                              u"nothing moved: the app is already in the Trash: "_s)
                + id + L(u" (남은 파일만 옮기려면 --keep-app)"_s, u" (add --keep-app to move what it left behind)"_s));
            co_return CliExit::usage;
        }
        if (row && session.model().isProtected(*row)) {
            console.error(L(u"아무것도 옮기지 않았습니다: "_s, u"nothing moved: "_s) + row->app.name + u" ("_s
                + row->app.bundleID + u")"_s
                + L(u"은(는) 보호한 앱입니다. 먼저 'pluvo-cli unprotect'로 보호를 해제하세요"_s,
                    u" is protected; stop protecting it first with 'pluvo-cli unprotect'"_s));
            co_return CliExit::usage;
        }
    }
    co_await session.prepare(*ids);
    // This has to follow prepare: for a row without a scan only the bundle's path is known, and an
    // --exclude for a leftover would be refused.
    if (const std::optional<QString> problem = untick(session, *ids, arguments)) {
        console.error(*problem);
        co_return CliExit::usage;
    }

    AppListModel &model = session.model();
    const std::optional<RemovalPlan> plan = model.makeRemovalPlan();
    // An absent plan gives an empty refusal and falls through to the next test. Vetting comes
    // before the dry-run exit, so a dry run meets the same refusals as a real one.
    if (const QString refusal = plan ? model.vetPlan(*plan).refusal : QString(); !refusal.isEmpty()) {
        console.error(L(u"아무것도 옮기지 않았습니다: "_s, u"nothing moved: "_s) + refusal);
        co_return CliExit::incomplete;
    }
    if (!plan) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, QJsonValue::Null}, {u"report"_s, QJsonValue::Null}}));
        else
            console.print(L(u"휴지통으로 보낼 항목이 없습니다"_s, u"Nothing to move to the Trash"_s));
        co_return CliExit::ok;
    }
    const QJsonObject planned = planJson(*plan, session);
    if (!json)
        printPlan(console, *plan);
    if (dryRun) {
        if (json)
            console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
        co_return CliExit::ok;
    }
    if (asks) {
        // With --json the plan has not been printed at this point, so the question itself has to
        // say what would move.
        const QString question = json ? RemovalWording::confirmHeadline(*plan) + u' ' : QString();
        if (!console.confirm(question + L(u"휴지통으로 보낼까요?"_s, u"Move to Trash?"_s))) {
            console.error(L(u"취소했습니다. 아무것도 옮기지 않았습니다"_s, u"cancelled; nothing was moved"_s));
            if (json)
                console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
            co_return CliExit::incomplete;
        }
    }

    // The plan that was shown is the one carried out, not a new one made from the ticks; the
    // outcome is read back from the model's phase.
    co_await model.remove(*plan);
    const AppListModel::Phase phase = model.phase();
    if (json)
        console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, CliJson::report(phase.report)}}));
    else
        printReport(console, phase.report, phase.bytes);
    // One failed or skipped path is enough for incomplete: two paths moved and one failed is not
    // ok.
    const bool complete = phase.report.failed.isEmpty() && phase.report.skipped.isEmpty();
    co_return complete ? CliExit::ok : CliExit::incomplete;
}
