#include <QCoreApplication>
#include <QTextStream>

// The window arrives with its own issue; until then the program points people at the command line.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "Trellow Pluvo: the window is not built yet; use pluvo-cli.\n";
    return 0;
}
