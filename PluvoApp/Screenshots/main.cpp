#include "Screenshots/ScreenshotTour.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

// pluvo-screenshots FOLDER: renders the window's main states in both languages and both
// appearances into FOLDER without a display, and prints the path of every file written.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the tour moves stays in the sample Mac's own Trash, and the settings it reads and writes
    // (the order, the items never to offer) are its own, never the person's.
    qunsetenv("XDG_DATA_HOME");
    const QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: pluvo-screenshots FOLDER\n";
        return 2;
    }
    const QString folder = QFileInfo(app.arguments().at(1)).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "could not create " << folder << '\n';
        return 1;
    }
    ScreenshotTour tour {QDir(folder)};
    for (const Lang lang : {Lang(Lang::en), Lang(Lang::ko)}) {
        if (!tour.run(lang)) {
            QTextStream(stderr) << "the tour stopped in " << lang.rawValue() << " after " << tour.files().size()
                                << " files\n";
            return 1;
        }
    }
    QTextStream out(stdout);
    for (const QString &file : tour.files())
        out << file << '\n';
    return 0;
}
