#include "Design/UxFont.h"
#include "Platform/InstallCleanup.h"
#include "PluvoApp.h"
#include "Views/ActionWords.h"
#include "Views/MessageBoxAlerts.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    PluvoApp::chooseLanguage();
    ActionWords::install(&qt);
    PluvoApp::chooseAppearance();

    if (qt.arguments().contains(u"--help"_s)) {
        QTextStream(stdout) << PluvoApp::usage();
        return 0;
    }
    const PluvoApp::Parse parsed = PluvoApp::parse(qt.arguments().mid(1));
    if (!parsed.options) {
        QTextStream(stderr) << parsed.error << '\n' << PluvoApp::usage();
        return 2;
    }
    uxWarmUpFonts();
    const auto folders = PluvoApp::paths(*parsed.options);
    if (!folders)
        return 2;

    // After the language, so that its alerts speak it; before any window, since a copy started
    // from an installer volume installs itself, starts the installed copy and ends here.
    const auto alerts = std::make_shared<MessageBoxAlerts>();
    if (!InstallCleanup::runAtLaunch(folders->root, folders->home, alerts))
        return 0;

    PluvoApp app(*parsed.options, alerts);
    if (!app.open())
        return 2;
    return qt.exec();
}
