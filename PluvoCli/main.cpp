#include "CheckCommand.h"
#include "CliArguments.h"
#include "CliConsole.h"
#include "CliSession.h"
#include "Language/Lang.h"
#include "ListCommand.h"
#include "RemoveCommand.h"
#include "ScanCommand.h"
#include "UndoCommand.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<CliExit> run(CliSession &session, CliArguments arguments)
{
    switch (arguments.command) {
    case CliArguments::Command::list:
        co_return co_await runList(session, arguments);
    case CliArguments::Command::scan:
        co_return co_await runScan(session, arguments);
    case CliArguments::Command::remove:
        co_return co_await runRemove(session, arguments);
    case CliArguments::Command::undo:
        co_return runUndo(session, arguments);
    case CliArguments::Command::check:
        break;
    }
    co_return runCheck(session, arguments);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray override = qgetenv("PLUVO_LANG");
    Lang::setCurrent(Lang::resolve(QLocale::system().uiLanguages(),
        qEnvironmentVariableIsSet("PLUVO_LANG") ? std::optional(QString::fromUtf8(override)) : std::nullopt));
    CliConsole console;
    QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(u"--help"_s) || arguments.contains(u"-h"_s)) {
        console.printLines(cliUsage());
        return 0;
    }
    const CliParse parsed = CliParse::parse(arguments);
    if (!parsed.arguments) {
        console.error(parsed.error);
        return static_cast<int>(CliExit::usage);
    }
    std::unique_ptr<CliSession> session = CliSession::open(*parsed.arguments, console);
    if (!session)
        return static_cast<int>(CliExit::usage);
    return static_cast<int>(QCoro::waitFor(run(*session, *parsed.arguments)));
}
