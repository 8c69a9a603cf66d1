/*
 * Edits and shows the list of items that are never offered for removal. runExclude() and
 * runInclude() both go through change(), which normalizes the operands, updates the list file in
 * one call and then confirms the paths. runExcluded() reads the same file and prints it as JSON or
 * as a table. The file is located from the session's home folder, and the app list is never
 * loaded, since none of this depends on installed apps.
 */
#include "ExcludeCommand.h"

#include "CliJson.h"
#include "Language/Lang.h"
#include "Platform/Exclusions.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The operand as the lists and plans spell a path: absolute and clean, with no link resolved, so
// that it matches the path an item is found at.
QString absolute(const QString &operand)
{
    // Run from /Users/a, the operand Library/./Caches/x/ becomes /Users/a/Library/Caches/x.
    return QDir::cleanPath(QFileInfo(operand).absoluteFilePath());
}

CliExit change(CliSession &session, const QStringList &operands, bool exclude)
{
    CliConsole &console = session.console();
    const QString file = Exclusions::fileOf(session.paths().home);
    QStringList paths;
    for (const QString &operand : operands)
        paths.append(absolute(operand));
    // On `include`, a path already on the list is taken off as it was written there.
    if (!exclude) {
        const Exclusions::Reading listed = Exclusions::read(file);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Entries are compared with the raw operand, so one stored in a form that absolute()
            // would alter can still be named and removed. The two lists run in parallel, which is
            // why one index serves both.
            if (listed.paths.contains(operands[i]))
                paths[i] = operands[i];
        }
    }
    const Exclusions::Reading after = Exclusions::change(file, paths, exclude);
    if (!after.isUsable()) {
        console.error(after.problem);
        return CliExit::incomplete;
    }
    const QString done = exclude ? L(u"다시 제안하지 않습니다: "_s, u"Never offered again: "_s)
                                 : L(u"다시 제안합니다: "_s, u"Offered again: "_s);
    // Confirmation waits until the whole change has succeeded; after a failure no path is reported
    // as done.
    for (const QString &path : std::as_const(paths))
        console.print(done + path);
    return CliExit::ok;
}

} // namespace

QCoro::Task<CliExit> runExclude(CliSession &session, CliArguments arguments)
{
    co_return change(session, arguments.operands, true);
}

QCoro::Task<CliExit> runInclude(CliSession &session, CliArguments arguments)
{
    co_return change(session, arguments.operands, false);
}

QCoro::Task<CliExit> runExcluded(CliSession &session, CliArguments arguments)
{
    CliConsole &console = session.console();
    const Exclusions::Reading reading = Exclusions::read(Exclusions::fileOf(session.paths().home));
    // CliSession::open() has already printed the problem with this file, so only the exit status
    // is left to give.
    if (!reading.isUsable())
        co_return CliExit::incomplete;
    QJsonArray entries;
    QList<QStringList> table;
    for (const QString &path : reading.paths) {
        const QFileInfo info(path);
        // exists() follows links and is false for a link whose target is gone. The second test
        // counts such a link as present, because the link itself is still there.
        const bool exists = info.exists() || info.isSymLink();
        entries.append(QJsonObject {{u"path"_s, path}, {u"exists"_s, exists}});
        table.append({path, exists ? QString() : L(u"(없음)"_s, u"(not there)"_s)});
    }
    // An empty list still yields a document with an empty array here, while the text form prints a
    // sentence.
    if (arguments.has(u"json"_s))
        console.printData(CliJson::text({{u"excluded"_s, entries}}));
    else if (table.isEmpty())
        console.print(L(u"다시 제안하지 않을 항목이 없습니다"_s, u"No items are excluded"_s));
    else
        console.table(table);
    co_return CliExit::ok;
}
