/*
 * Sets the language, parses the arguments, opens a session and runs the chosen command, whose
 * CliExit becomes the process's exit code.
 */
#include "CliArguments.h"
#include "CliCommands.h"
#include "CliConsole.h"
#include "CliSession.h"
#include "Language/Lang.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray override = qgetenv("PLUVO_LANG");
    // Set before parsing, so that usage text and errors can already appear in the chosen language.
    Lang::setCurrent(Lang::resolve(QLocale::system().uiLanguages(),
        qEnvironmentVariableIsSet("PLUVO_LANG") ? std::optional(QString::fromUtf8(override)) : std::nullopt));
    CliConsole console;
    const CliParse parsed = CliParse::parse(app.arguments().mid(1));
    if (parsed.help) {
        console.printLines(cliUsage());
        return static_cast<int>(CliExit::ok);
    }
    if (!parsed.arguments) {
        console.error(parsed.error);
        console.errorLines(cliUsage());
        return static_cast<int>(CliExit::usage);
    }
    std::unique_ptr<CliSession> session = CliSession::open(*parsed.arguments, console);
    if (!session)
        return static_cast<int>(CliExit::usage);
    const CliCommand *command = CliCommands::find(parsed.arguments->command);
    // The commands are coroutines; waitFor keeps the event loop running until this one ends, while
    // the session and console it refers to are still alive.
    return static_cast<int>(QCoro::waitFor(command->run(*session, *parsed.arguments)));
}
