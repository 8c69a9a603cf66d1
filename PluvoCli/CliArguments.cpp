#include "CliArguments.h"

#include "Language/Lang.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

struct CommandSpec {
    CliArguments::Command command;
    QSet<QString> flags;
    bool needsOperands;
};

const QHash<QString, CommandSpec> &commands()
{
    static const QHash<QString, CommandSpec> table {
        {u"list"_s, {CliArguments::Command::list, {u"unused"_s, u"json"_s}, false}},
        {u"scan"_s, {CliArguments::Command::scan, {u"no-containers"_s, u"sizes"_s, u"json"_s}, true}},
        {u"remove"_s, {CliArguments::Command::remove, {u"dry-run"_s, u"yes"_s, u"keep-app"_s, u"json"_s}, true}},
        {u"check"_s, {CliArguments::Command::check, {u"app"_s, u"json"_s}, true}},
        {u"undo"_s, {CliArguments::Command::undo, {u"list"_s, u"json"_s}, false}},
    };
    return table;
}

CliParse failure(const QString &reason)
{
    return {std::nullopt, reason};
}

} // namespace

CliParse CliParse::parse(const QStringList &arguments)
{
    CliArguments result;
    qsizetype i = 0;
    // Global options come before the subcommand.
    for (; i < arguments.size() && arguments[i].startsWith(u"--"_s); ++i) {
        const QString option = arguments[i];
        std::optional<QString> *target = option == u"--root"_s ? &result.root
            : option == u"--home"_s                            ? &result.home
                                                               : nullptr;
        if (!target)
            return failure(L(u"알 수 없는 옵션: "_s, u"unknown option: "_s) + option);
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
            return failure(L(u"폴더가 필요합니다: "_s, u"a folder is needed after "_s) + option);
        *target = arguments[++i];
    }
    if (i >= arguments.size())
        return failure(L(u"명령이 필요합니다 (list, scan, remove, check, undo)"_s,
            u"a command is needed (list, scan, remove, check, undo)"_s));

    const QString name = arguments[i++];
    const auto command = commands().constFind(name);
    if (command == commands().cend())
        return failure(L(u"알 수 없는 명령: "_s, u"unknown command: "_s) + name);
    result.command = command->command;

    bool operandsOnly = false;
    for (; i < arguments.size(); ++i) {
        const QString argument = arguments[i];
        if (!operandsOnly && argument == u"--"_s) {
            operandsOnly = true;
        } else if (!operandsOnly && argument.startsWith(u"--"_s)) {
            const QString flag = argument.mid(2);
            if (!command->flags.contains(flag))
                return failure(L(u"이 명령에 없는 옵션: "_s, u"not an option of this command: "_s) + argument);
            result.flags.insert(flag);
        } else if (argument.isEmpty()) {
            // An empty path would stand for the current folder.
            return failure(L(u"빈 인자는 받지 않습니다: "_s, u"an empty argument given to "_s) + name);
        } else {
            result.operands.append(argument);
        }
    }
    if (command->needsOperands && result.operands.isEmpty())
        return failure(L(u"대상이 필요합니다: "_s, u"nothing given to "_s) + name);
    if (!command->needsOperands && !result.operands.isEmpty())
        return failure(L(u"필요 없는 인자: "_s, u"unexpected argument: "_s) + result.operands.first());
    return {result, {}};
}

QString cliUsage()
{
    return u"usage: pluvo-cli [--root DIR] [--home DIR] COMMAND [OPTIONS] ...\n"
           u"  list   [--unused] [--json]\n"
           u"  scan   [--no-containers] [--sizes] [--json] APP...\n"
           u"  remove [--dry-run] [--yes] [--keep-app] [--json] APP...\n"
           u"  check  [--app] [--json] PATH...\n"
           u"  undo   [--list] [--json]\n"
           u"APP is a bundle path, a bundle identifier or an app name.\n"_s;
}
