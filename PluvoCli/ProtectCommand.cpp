/*
 * Adds apps to the list of protected bundle identifiers, takes them off it, and shows it. The list
 * is a file found from the home folder, and ProtectedApps reads and changes it. runProtect() and
 * runUnprotect() both go through change(), which turns operands into identifiers with
 * identifiersOf() before it touches the file. runProtected() only reads, and matches each
 * identifier against the loaded apps to show their names.
 */
#include "ProtectCommand.h"

#include "AppResolver.h"
#include "CliJson.h"
#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Language/Lang.h"
#include "Platform/ProtectedApps.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The identifier is what the file stores; the label is used only for messages.
struct Named {
    QString bundleID;
    QString label; ///< how the app is named in messages
};

QString label(const AppIdentity &app)
{
    return app.name + u" ("_s + app.bundleID + u')';
}

// The identifiers the operands stand for: an identifier already on the list when `listed` has
// it, else an app found as `remove` finds it. A bundle from elsewhere is read where it lies rather
// than added to the list, where a protected one could not be added.
std::optional<QList<Named>> identifiersOf(CliSession &session, const QStringList &operands, const QStringList &listed)
{
    QList<Named> named;
    QStringList others;
    for (const QString &operand : operands) {
        // An identifier on the list needs no app behind it, so protection can be lifted after the
        // app was deleted. These entries come first in the result, ahead of operands that have to
        // be looked up.
        if (listed.contains(operand))
            named.append({.bundleID = operand, .label = operand});
        else
            others.append(operand);
    }
    const AppResolution resolution = resolveApps(others, session.model().rows());
    if (!resolution.error.isEmpty()) {
        session.console().error(resolution.error);
        return std::nullopt;
    }
    for (const QString &operand : others) {
        std::optional<AppIdentity> app;
        if (const auto row = resolution.rowIds.constFind(operand); row != resolution.rowIds.cend())
            app = session.row(*row)->app;
        else
            app = AppCatalog::identity(resolvedBundle(operand), CodesignReader());
        // Protection goes by bundle identifier, so an app that cannot be read or has none is
        // refused. The whole call then gives nothing, and no other operand is changed.
        if (!app || app->bundleID.isEmpty()) {
            session.console().error(
                L(u"번들 식별자가 없어 보호할 수 없습니다: "_s, u"no bundle identifier to protect: "_s) + operand);
            return std::nullopt;
        }
        named.append({.bundleID = app->bundleID, .label = label(*app)});
    }
    return named;
}

// Returns usage when an operand cannot be resolved and incomplete when the file cannot be read or
// changed. The operands are resolved in full before the one call that changes the file.
QCoro::Task<CliExit> change(CliSession &session, QStringList operands, bool protect)
{
    CliConsole &console = session.console();
    const QString file = ProtectedApps::fileOf(session.paths().home);
    const ProtectedApps::Reading before = ProtectedApps::read(file);
    if (!before.isUsable()) {
        // Already said when the session opened.
        co_return CliExit::incomplete;
    }
    // identifiersOf() compares operands with the model's rows, so the list has to be loaded first.
    co_await session.load();
    // Protecting passes an empty list, so each operand must lead to an app; unprotecting passes
    // the current one, so a listed identifier is accepted as it stands.
    const std::optional<QList<Named>> named
        = identifiersOf(session, operands, protect ? QStringList() : before.bundleIDs);
    if (!named)
        co_return CliExit::usage;
    QStringList ids;
    for (const Named &app : *named)
        ids.append(app.bundleID);
    const ProtectedApps::Reading after = ProtectedApps::change(file, ids, protect);
    if (!after.isUsable()) {
        console.error(after.problem);
        co_return CliExit::incomplete;
    }
    const QString done
        = protect ? L(u"보호합니다: "_s, u"Protected: "_s) : L(u"보호를 해제했습니다: "_s, u"No longer protected: "_s);
    // Printed only after the change has succeeded, so no line claims a protection that was not
    // stored.
    for (const Named &app : *named)
        console.print(done + app.label);
    co_return CliExit::ok;
}

} // namespace

QCoro::Task<CliExit> runProtect(CliSession &session, CliArguments arguments)
{
    co_return co_await change(session, arguments.operands, true);
}

QCoro::Task<CliExit> runUnprotect(CliSession &session, CliArguments arguments)
{
    co_return co_await change(session, arguments.operands, false);
}

QCoro::Task<CliExit> runProtected(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const ProtectedApps::Reading reading = ProtectedApps::read(ProtectedApps::fileOf(session.paths().home));
    // Ends without a message, because opening the session read the same file and reported the
    // problem.
    if (!reading.isUsable())
        co_return CliExit::incomplete;
    co_await session.load();
    const bool json = arguments.has(u"json"_s);
    QJsonArray entries;
    QList<QStringList> table;
    for (const QString &id : reading.bundleIDs) {
        QJsonArray apps;
        QStringList names;
        // Several installed copies can share an identifier, so the search does not stop at the
        // first match. With two copies, the entry has two apps and the table cell shows both
        // names.
        for (const AppRow &row : session.model().rows()) {
            if (row.app.bundleID != id)
                continue;
            apps.append(QJsonObject {{u"path"_s, row.app.url}, {u"name"_s, row.app.name}});
            names.append(row.app.name);
        }
        entries.append(QJsonObject {{u"bundleID"_s, id}, {u"apps"_s, apps}});
        // An identifier without an installed app stays in the output: the table says so, and the
        // JSON has an empty apps array.
        table.append({id, names.isEmpty() ? L(u"(설치되어 있지 않음)"_s, u"(not installed)"_s) : names.join(u", "_s)});
    }
    // JSON comes first, so an empty list still prints a document with an empty array rather than
    // the sentence below.
    if (json)
        console.printData(CliJson::text({{u"protected"_s, entries}}));
    else if (table.isEmpty())
        console.print(L(u"보호한 앱이 없습니다"_s, u"No apps are protected"_s));
    else
        console.table(table);
    co_return CliExit::ok;
}
