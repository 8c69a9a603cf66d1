#include "SampleGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {
constexpr auto usage = "usage: pluvo-sample DIR\n"
                       "Writes a generated sample Mac (apps in Applications folders, their files in a\n"
                       "user's Library) into DIR and prints its root, its home and how many apps it holds.\n";
} // namespace

// Writes a generated sample Mac into a folder, for trying the program without a Mac.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 2 && (arguments[1] == u"--help"_s || arguments[1] == u"-h"_s)) {
        QTextStream(stdout) << usage;
        return 0;
    }
    // A folder whose name starts with a dash is still reachable as ./-name.
    if (arguments.size() == 2 && arguments[1].startsWith(u'-')) {
        QTextStream(stderr) << "pluvo-sample: unknown option " << arguments[1] << '\n' << usage;
        return 2;
    }
    if (arguments.size() != 2) {
        QTextStream(stderr) << usage;
        return 2;
    }
    const QString root = QDir(arguments[1]).absolutePath();
    const SampleMac mac(root);
    const QStringList apps = SampleGenerator::generate(mac);
    QTextStream(stdout) << "root " << mac.root() << "\nhome " << mac.home() << "\napps " << apps.size() << '\n';
    return 0;
}
