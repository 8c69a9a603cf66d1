/*
 * Finds files left by apps that are no longer installed, and lists them or moves chosen groups to
 * the Trash. Options are checked first, then the app list is loaded, because the search needs the
 * known apps to tell which files have no owner. Plain listing ends by printing the groups. Removal
 * continues in removeGroups(), which picks groups by identifier, has the model vet a plan, shows
 * it, asks for consent and lets the model carry it out. The same groups and size map serve both
 * paths.
 */
#include "OrphansCommand.h"

#include "CliJson.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Language/RemovalWording.h"
#include "Leftovers/OrphanFinder.h"
#include "Platform/OrphanSearch.h"
#include "RemovalText.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// Excluded items stay in items and are named again in excluded, so a reader can see what was found
// and what will stay. Without sizes the bytes keys are absent; with them, an item missing from the
// map reports 0.
QJsonObject groupJson(
    const OrphanGroup &group, const std::optional<QMap<QString, qint64>> &sizes, const AppListModel &model)
{
    QJsonArray items;
    QStringList excluded;
    for (const OrphanItem &item : group.items) {
        QJsonObject entry {{u"path"_s, item.url}, {u"reason"_s, CliJson::reason(item.reason)}};
        if (sizes)
            entry.insert(u"bytes"_s, sizes->value(item.url, 0));
        items.append(entry);
        if (model.isExcluded(item.url))
            excluded.append(item.url);
    }
    QJsonObject result {{u"identifier"_s, group.identifier}, {u"items"_s, items},
        {u"excluded"_s, QJsonArray::fromStringList(excluded)}};
    if (sizes)
        result.insert(u"bytes"_s, OrphanFinder::bytesOf(group, *sizes));
    return result;
}

// Serves both the plain listing and the preview before a removal. An unset sizes means nothing was
// measured, and rows then have no size cell.
void printGroups(CliConsole &console, const QList<OrphanGroup> &groups,
    const std::optional<QMap<QString, qint64>> &sizes, const AppListModel &model)
{
    if (groups.isEmpty()) {
        console.print(L(u"지운 앱이 남긴 파일이 없습니다"_s, u"No leftovers of removed apps were found"_s));
        return;
    }
    QList<QStringList> table;
    for (const OrphanGroup &group : groups) {
        // A group's heading row comes directly before its items, which are told apart by a
        // two-space indent.
        table.append(sizes ? QStringList {group.identifier, Format::bytes(OrphanFinder::bytesOf(group, *sizes))}
                           : QStringList {group.identifier});
        for (const OrphanItem &item : group.items) {
            // An item on the list of items never to offer stays, and says so where its size would be.
            if (model.isExcluded(item.url))
                table.append({u"  "_s + item.url, ExclusionWording::stayNote()});
            else if (sizes)
                table.append({u"  "_s + item.url, Format::bytes(sizes->value(item.url, 0))});
            else
                table.append({u"  "_s + item.url});
        }
    }
    console.table(table);
}

// Membership in plan.sizes decides what is listed. If a group holds A and B and the plan has a
// size for A only, B is dropped here, though it was part of the chosen group.
QJsonObject planJson(const RemovalPlan &plan, const QList<OrphanGroup> &groups)
{
    QJsonArray items;
    for (const OrphanGroup &group : groups) {
        for (const OrphanItem &item : group.items) {
            // What the plan left out or vetting took out (an excluded item) is no part of it.
            if (!plan.sizes.contains(item.url))
                continue;
            items.append(QJsonObject {{u"path"_s, item.url}, {u"identifier"_s, group.identifier},
                {u"reason"_s, CliJson::reason(item.reason)}, {u"bytes"_s, plan.sizes.value(item.url, 0)}});
        }
    }
    return {{u"identifiers"_s, QJsonArray::fromStringList(plan.appNames)}, {u"pathCount"_s, plan.pathCount},
        {u"bytes"_s, plan.bytes}, {u"items"_s, items}};
}

// Nothing is moved until the identifiers are matched, the plan is vetted and consent is given. A
// return before that point means that the files are untouched.
QCoro::Task<CliExit> removeGroups(
    CliSession &session, const CliArguments &arguments, QList<OrphanGroup> found, QMap<QString, qint64> sizes)
{
    CliConsole &console = session.console();
    const bool json = arguments.has(u"json"_s);
    QList<OrphanGroup> chosen;
    for (const QString &identifier : arguments.operands) {
        const auto group = std::find_if(
            found.cbegin(), found.cend(), [&](const OrphanGroup &g) { return g.identifier == identifier; });
        // One unknown identifier stops the whole run, even if the others match, so a typing
        // mistake never leads to a partial removal.
        if (group == found.cend()) {
            console.error(
                L(u"그런 식별자의 남은 파일이 없습니다: "_s, u"no leftovers of removed apps under "_s) + identifier);
            co_return CliExit::usage;
        }
        // Naming a group twice has no further effect: the operands a b a choose a and b.
        if (!chosen.contains(*group))
            chosen.append(*group);
    }
    // Items never to offer stay out of the plan from the start.
    const VettedPlan vetted
        = session.model().vetPlan(OrphanSearch::plan(chosen, sizes, {}, session.model().excludedPaths()));
    // The model can refuse a plan as a whole; this counts as incomplete and not as wrong usage,
    // since the command itself was well formed.
    if (!vetted.refusal.isEmpty()) {
        console.error(L(u"아무것도 옮기지 않았습니다: "_s, u"nothing moved: "_s) + vetted.refusal);
        co_return CliExit::incomplete;
    }
    const RemovalPlan plan = vetted.plan;
    // Built before the removal, so a dry run, a cancelled run and a finished one describe the plan
    // in the same form.
    const QJsonObject planned = planJson(plan, chosen);
    if (!json) {
        console.print(RemovalWording::confirmHeadline(plan));
        printGroups(console, chosen, sizes, session.model());
        RemovalText::printConfirmNote(console, plan);
    }
    if (arguments.has(u"dry-run"_s)) {
        // A null report tells a reader that no removal was attempted, unlike a report whose lists
        // are empty.
        if (json)
            console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
        co_return CliExit::ok;
    }
    if (!arguments.has(u"yes"_s)) {
        // With --json the headline has not been printed above, so it goes into the question;
        // otherwise the user would be asked to agree without seeing what is to be moved.
        const QString question = json ? RemovalWording::confirmHeadline(plan) + u' ' : QString();
        if (!console.confirm(question + L(u"휴지통으로 보낼까요?"_s, u"Move to Trash?"_s))) {
            console.error(L(u"취소했습니다. 아무것도 옮기지 않았습니다"_s, u"cancelled; nothing was moved"_s));
            if (json)
                console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, QJsonValue::Null}}));
            co_return CliExit::incomplete;
        }
    }
    co_await session.model().remove(plan);
    // remove() hands back no result of its own; the outcome is read from the model's phase once
    // the call has finished.
    const AppListPhase phase = session.model().phase();
    if (json) {
        console.printData(CliJson::text({{u"plan"_s, planned}, {u"report"_s, CliJson::report(phase.report)}}));
    } else {
        console.print(RemovalWording::resultHeadline(phase.report, phase.bytes));
        RemovalText::printNotMoved(console, phase.report);
        RemovalText::printLeftBehind(console, phase.report);
    }
    // Only failed and skipped paths make the run incomplete. Items reported as left behind do not
    // change the exit status.
    const bool complete = phase.report.failed.isEmpty() && phase.report.skipped.isEmpty();
    co_return complete ? CliExit::ok : CliExit::incomplete;
}

} // namespace

QCoro::Task<CliExit> runOrphans(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const bool remove = arguments.has(u"remove"_s);
    // Refusing these combinations keeps a forgotten --remove from passing as a plain listing that
    // ignores the identifiers.
    if (!remove && !arguments.operands.isEmpty()) {
        console.error(L(u"식별자는 --remove와 함께만 씁니다: "_s, u"identifiers are taken only with --remove: "_s)
            + arguments.operands.first());
        co_return CliExit::usage;
    }
    if (!remove && (arguments.has(u"dry-run"_s) || arguments.has(u"yes"_s))) {
        console.error(L(u"--dry-run과 --yes는 --remove와 함께만 씁니다"_s, u"--dry-run and --yes go with --remove"_s));
        co_return CliExit::usage;
    }
    if (remove && arguments.operands.isEmpty()) {
        console.error(L(u"옮길 식별자가 없습니다"_s, u"nothing given to remove"_s));
        co_return CliExit::usage;
    }
    // Checked before the search, so a run that could never be confirmed stops at once. A dry run
    // asks nothing and --yes answers in advance, so neither needs a terminal.
    if (remove && !arguments.has(u"dry-run"_s) && !arguments.has(u"yes"_s) && !console.inputIsTerminal()) {
        console.error(RemovalText::needsTerminal());
        co_return CliExit::usage;
    }

    co_await session.load();
    // An app in a folder that could not be read is unknown, not gone: its files would all be
    // taken for leftovers of removed apps.
    if (const QStringList unreadable = session.model().unreadableFolders(); !unreadable.isEmpty()) {
        console.error(ListWording::cannotTellGone(unreadable));
        co_return CliExit::usage;
    }
    console.progress(L(u"지운 앱이 남긴 파일을 찾는 중…"_s, u"Finding leftovers of removed apps…"_s));
    // The known apps come from the loaded model, so load() must have finished before this; with an
    // empty list, files of installed apps could look ownerless.
    const QList<AppIdentity> known = OrphanSearch::knownApps(session.model(), session.paths().home);
    QList<OrphanGroup> groups = co_await OrphanSearch::find(session.paths(), session.canReadContainers(), known);
    std::optional<QMap<QString, qint64>> sizes;
    // A removal measures even without --sizes, because its plan and confirmation state the bytes.
    // Otherwise sizes stays unset and the groups keep the order in which the search returned them.
    if (remove || arguments.has(u"sizes"_s)) {
        sizes = co_await OrphanSearch::sizes(groups);
        OrphanFinder::sortBySize(groups, *sizes);
    }
    console.endProgress();
    // Dereferencing sizes is valid here because the branch above fills it whenever remove is true.
    if (remove)
        co_return co_await removeGroups(session, arguments, groups, *sizes);

    if (arguments.has(u"json"_s)) {
        QJsonArray entries;
        for (const OrphanGroup &group : groups)
            entries.append(groupJson(group, sizes, session.model()));
        console.printData(CliJson::text({{u"orphans"_s, entries}}));
    } else {
        printGroups(console, groups, sizes, session.model());
    }
    co_return CliExit::ok;
}
