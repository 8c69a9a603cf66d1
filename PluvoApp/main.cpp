#include "Language/Lang.h"
#include "Platform/InstallCleanup.h"
#include "Views/MessageBoxAlerts.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTextStream>

using namespace Qt::StringLiterals;

// The window arrives with its own issue; until then the program installs itself when started from
// an installer volume and otherwise points people at the command line.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype rootAt = arguments.indexOf(u"--root"_s);
    const qsizetype homeAt = arguments.indexOf(u"--home"_s);
    const SystemRoot root(rootAt > 0 ? arguments.value(rootAt + 1, u"/"_s) : u"/"_s);
    const QString home = homeAt > 0 ? arguments.value(homeAt + 1, QDir::homePath()) : QDir::homePath();

    const QByteArray override = qgetenv("PLUVO_LANG");
    Lang::setCurrent(Lang::resolve(QLocale::system().uiLanguages(),
        qEnvironmentVariableIsSet("PLUVO_LANG") ? std::optional(QString::fromUtf8(override)) : std::nullopt));
    if (!InstallCleanup::runAtLaunch(root, home, std::make_shared<MessageBoxAlerts>()))
        return 0;

    QTextStream(stderr) << "Trellow Pluvo: the window is not built yet; use pluvo-cli.\n";
    return 0;
}
