/*
 * Puts each path to the safety guard and reports all the answers, as JSON or as a table. A refusal
 * doesn't stop the loop, so later paths are still answered; it only makes the exit code
 * `incomplete` instead of `ok`.
 */
#include "CheckCommand.h"

#include "CliJson.h"
#include "Language/Lang.h"
#include "Removal/SafetyGuard.h"

#include <QDir>
#include <QJsonArray>

using namespace Qt::StringLiterals;

QCoro::Task<CliExit> runCheck(CliSession &session, CliArguments arguments)
{
    const SafetyGuard guard(session.paths().home, session.paths().root);
    const bool asApp = arguments.has(u"app"_s);
    bool allAllowed = true;
    QJsonArray checks;
    QList<QStringList> table;
    for (const QString &operand : arguments.operands) {
        // Folds dots in the text alone, without following links: from /a/b, "../c" is checked as
        // /a/c.
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(operand));
        const std::optional<SafetyRejection> rejection = asApp ? guard.checkApp(path) : guard.checkLeftover(path);
        allAllowed = allAllowed && !rejection;
        const QString result = rejection ? rejectionName(*rejection) : u"ok"_s;
        // Scripts match answers to what they asked by the path they gave.
        checks.append(QJsonObject {{u"path"_s, operand}, {u"checkedPath"_s, path}, {u"result"_s, result}});
        // Carries the operand as typed, while the guard judged the cleaned path.
        table.append(
            {rejection ? L(u"거절"_s, u"refused"_s) + u" ("_s + result + u')' : L(u"허용"_s, u"allowed"_s), operand});
    }
    if (arguments.has(u"json"_s))
        session.console().printData(CliJson::text({{u"checks"_s, checks}}));
    else
        session.console().table(table);
    co_return allAllowed ? CliExit::ok : CliExit::incomplete;
}
