// From starting the program to its first painted window: `pluvo --demo` as a whole process, which
// builds the sample Mac, opens the window and paints it. The first paint is read off Qt's own
// painting log, which reports each flush of a window's contents to the screen. `pluvo --help`
// (the process and the application object, nothing more) is timed beside it, interleaved, as the
// part no window work can make faster.

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int rounds = 7;
constexpr int waitMs = 10'000;
constexpr double targetMs = 150;
// What Qt's painting log says when it hands a window's painted contents to the screen.
constexpr QByteArrayView flushLine = "Flushing top level";
} // namespace Config

QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_LOGGING_RULES"_s, u"qt.widgets.painting=true"_s);
    return environment;
}

// Milliseconds from starting the program to its first flushed window, if it came in time.
std::optional<double> firstPaint()
{
    QProcess program;
    program.setProcessEnvironment(environment());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(PLUVO_APP_PATH), {u"--demo"_s});
    QByteArray pending;
    std::optional<double> painted;
    while (!painted && clock.elapsed() < Config::waitMs && program.waitForReadyRead(Config::waitMs)) {
        pending += program.readAll();
        if (pending.contains(Config::flushLine))
            painted = double(clock.nsecsElapsed()) / 1e6;
        else
            pending = pending.mid(std::max<qsizetype>(0, pending.lastIndexOf('\n')));
    }
    program.kill();
    program.waitForFinished();
    return painted;
}

double helpMs()
{
    QProcess program;
    program.setProcessEnvironment(environment());
    program.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(PLUVO_APP_PATH), {u"--help"_s});
    program.waitForFinished(Config::waitMs);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<double> paints;
    QList<double> helps;
    for (int round = 0; round < Config::rounds; ++round) {
        const std::optional<double> paint = firstPaint();
        if (!paint) {
            std::fprintf(stderr, "the window was not painted within %d ms\n", Config::waitMs);
            return 1;
        }
        paints.append(*paint);
        helps.append(helpMs());
        std::printf("round %d: first paint %6.1f ms, --help %5.1f ms\n", round + 1, *paint, helps.last());
    }
    const double median = BenchTiming::median(paints);
    std::printf("start to first paint (--demo): median %.1f ms, worst %.1f ms, target %.0f ms: %s\n", median,
        *std::max_element(paints.cbegin(), paints.cend()), Config::targetMs,
        median <= Config::targetMs ? "within" : "OVER");
    std::printf("process start (--help): median %.1f ms\n", BenchTiming::median(helps));
    return 0;
}
