/*
 * Reads the command line in two passes. The first splits it into options and positional arguments
 * without knowing the command, which may come after its options. The first positional argument
 * then names the command, and the second pass holds each option against what that command accepts.
 * The first error found ends the parse, and its result carries no arguments.
 */
#include "CliArguments.h"

#include "CliCommands.h"
#include "Language/Lang.h"

using namespace Qt::StringLiterals;

namespace {

namespace Config {
const QStringList globalOptions {u"root"_s, u"home"_s};
const QHash<QString, QString> shortOptions {{u"-y"_s, u"yes"_s}};
} // namespace Config

CliParse failure(const QString &reason)
{
    return {.arguments = std::nullopt, .help = false, .error = reason};
}

// Whether some command reads a value after this option; which command the option belongs to is
// checked once the command is known, wherever the two stand.
bool takesValue(const QString &option)
{
    if (Config::globalOptions.contains(option))
        return true;
    const QList<CliCommand> &commands = CliCommands::all();
    return std::any_of(commands.cbegin(), commands.cend(),
        [&](const CliCommand &command) { return command.valueOptions.contains(option); });
}

// An option as the first pass read it, kept until the command is known.
struct Option {
    QString name;
    std::optional<QString> value;
    QString given; ///< as it was written, for messages
};

} // namespace

CliParse CliParse::parse(const QStringList &arguments)
{
    // Help is looked for before anything else, so it wins over errors elsewhere on the line. After
    // "--" it is an ordinary operand.
    const qsizetype end = arguments.indexOf(u"--"_s);
    const QStringList beforeEnd = end < 0 ? arguments : arguments.mid(0, end);
    if (beforeEnd.contains(u"--help"_s) || beforeEnd.contains(u"-h"_s))
        return {.arguments = std::nullopt, .help = true, .error = {}};

    QList<Option> options;
    QStringList positional;
    bool operandsOnly = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments[i];
        // A lone "-" is positional, and so is whatever follows "--", dashes or not.
        if (operandsOnly || argument == u"-"_s || !argument.startsWith(u'-')) {
            // An empty path would stand for the current folder.
            if (argument.isEmpty())
                return failure(L(u"빈 인자는 받지 않습니다: "_s, u"an empty argument given to "_s)
                    + positional.value(0, u"pluvo-cli"_s));
            positional.append(argument);
            continue;
        }
        // Only the first "--" gets here; a second one is taken as an operand above.
        if (argument == u"--"_s) {
            operandsOnly = true;
            continue;
        }
        if (!argument.startsWith(u"--"_s)) {
            // The whole argument must match, so joined short letters are not split up. "-y" goes
            // on under the name "yes".
            const auto alias = Config::shortOptions.constFind(argument);
            if (alias == Config::shortOptions.cend())
                return failure(L(u"알 수 없는 옵션: "_s, u"unknown option: "_s) + argument);
            options.append({.name = *alias, .value = std::nullopt, .given = argument});
            continue;
        }
        // Splits at the first equals sign: "--root=/a=b" has it at index 6, which gives the name
        // "root" (4 characters from index 2), the value "/a=b" and "--root" for messages. Without
        // the sign, the length -1 takes the rest as the name.
        const qsizetype equals = argument.indexOf(u'=');
        Option option {.name = argument.mid(2, equals < 0 ? -1 : equals - 2),
            .value = equals < 0 ? std::nullopt : std::optional(argument.mid(equals + 1)),
            .given = equals < 0 ? argument : argument.left(equals)};
        // The next argument becomes the value as it stands, even if it starts with a dash, and the
        // loop then skips it.
        if (takesValue(option.name) && !option.value) {
            if (i + 1 >= arguments.size())
                return failure(L(u"값이 필요합니다: "_s, u"a value is needed after "_s) + argument);
            option.value = arguments[++i];
        }
        if (option.value && !takesValue(option.name))
            return failure(L(u"값을 받지 않는 옵션: "_s, u"this option takes no value: "_s) + option.given);
        // Catches both forms, "--root=" and "--root" followed by an empty argument.
        if (option.value && option.value->isEmpty())
            return failure(L(u"값이 비어 있습니다: "_s, u"an empty value given to "_s) + option.given);
        options.append(option);
    }

    if (positional.isEmpty())
        return failure(L(u"명령이 필요합니다 ("_s, u"a command is needed ("_s) + [] {
            QStringList names;
            for (const CliCommand &command : CliCommands::all())
                names.append(command.name);
            return names.join(u", "_s);
        }() + u')');
    CliArguments result;
    // Must come before the operands are copied, or the command would be among them.
    result.command = positional.takeFirst();
    const CliCommand *command = CliCommands::find(result.command);
    if (!command)
        return failure(L(u"알 수 없는 명령: "_s, u"unknown command: "_s) + result.command);
    result.operands = positional;

    for (const Option &option : options) {
        if (Config::globalOptions.contains(option.name)) {
            // A global option may be given once, since a second value would silently replace the
            // first.
            std::optional<QString> &target = option.name == u"root"_s ? result.root : result.home;
            if (target)
                return failure(L(u"두 번 주어진 옵션: "_s, u"given twice: "_s) + option.given);
            target = option.value;
        } else if (command->flags.contains(option.name)) {
            // A flag given twice, or as "-y" and "--yes", ends up in the set once.
            result.flags.insert(option.name);
        } else if (command->valueOptions.contains(option.name)) {
            // Repeats add up in the order given. Long options named here had to have a value in
            // the first pass; a short one carries none, so its long name must not be listed among
            // the value options.
            result.values[option.name].append(*option.value);
        } else {
            return failure(L(u"이 명령에 없는 옵션: "_s, u"not an option of this command: "_s) + option.given);
        }
    }
    // These two checks cover `required` and `none`; a command with `optional` operands passes both
    // and judges them itself.
    if (command->operands == CliCommand::Operands::required && result.operands.isEmpty())
        return failure(L(u"대상이 필요합니다: "_s, u"nothing given to "_s) + result.command);
    if (command->operands == CliCommand::Operands::none && !result.operands.isEmpty())
        return failure(L(u"필요 없는 인자: "_s, u"unexpected argument: "_s) + result.operands.first());
    return {.arguments = result, .help = false, .error = {}};
}

QString cliUsage()
{
    QString usage = u"usage: pluvo-cli [--root DIR] [--home DIR] COMMAND [OPTIONS] ...\n"_s;
    // Two spaces, a name padded to six and one more space put the synopsis at column 9, and the
    // lines that continue it are indented by the same nine. A longer name would push its first
    // line out of step.
    for (const CliCommand &command : CliCommands::all())
        usage += u"  "_s + command.name.leftJustified(6) + u' '
            + QString(command.synopsis).replace(u'\n', u"\n         "_s) + u'\n';
    return usage
        + u"APP is a bundle path, a bundle identifier or an app name. Options may come before or after\n"
          u"the command and take their value as --option VALUE or --option=VALUE; -- ends the options.\n"_s;
}
