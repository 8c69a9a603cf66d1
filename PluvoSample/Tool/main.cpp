#include "SampleGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

// Writes a generated sample Mac into a folder, for trying the program without a Mac.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: pluvo-sample DIR\n";
        return 2;
    }
    const QString root = QDir(arguments[1]).absolutePath();
    const SampleMac mac(root);
    const QStringList apps = SampleGenerator::generate(mac);
    QTextStream(stdout) << "root " << mac.root() << "\nhome " << mac.home() << "\napps " << apps.size() << '\n';
    return 0;
}
