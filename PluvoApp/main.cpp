#include "PluvoApp.h"

#include <QApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    PluvoApp::chooseLanguage();

    if (qt.arguments().contains(u"--help"_s)) {
        QTextStream(stdout) << PluvoApp::usage();
        return 0;
    }
    const PluvoApp::Parse parsed = PluvoApp::parse(qt.arguments().mid(1));
    if (!parsed.options) {
        QTextStream(stderr) << parsed.error << '\n' << PluvoApp::usage();
        return 2;
    }

    // The installer check runs here: after the language, before any window exists.

    PluvoApp app(*parsed.options);
    if (!app.open())
        return 2;
    return qt.exec();
}
