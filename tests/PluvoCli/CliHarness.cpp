/*
 * Builds a sample tree of apps and leftovers in a temporary folder and runs the command-line
 * program on it as a child process. `run` puts the tree's root and home in front of the arguments
 * and goes through `runPlain`, while `runOnTerminal` starts the process itself with a
 * pseudo-terminal as its input. Both ways end in `finish`, which waits and collects the output.
 */
#include "CliHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

// Output that is not a JSON object gives an empty object, so later lookups find nothing instead of
// failing.
QJsonObject CliRun::json() const
{
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

CliHarness::CliHarness()
    : m_mac(m_dir.path() + u"/mac"_s)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    example = m_mac.app(u"/Applications/Example.app"_s)
                  .id(u"com.example.app"_s)
                  .name(u"Example"_s)
                  .team(u"TEAMID123X"_s)
                  .groups({u"TEAMID123X.com.example.shared"_s})
                  .loginItem(u"Example Helper"_s, u"com.example.app.helper"_s)
                  .lastUsed(now.addDays(-200))
                  .write();
    other = m_mac.app(u"/Applications/Other.app"_s)
                .id(u"com.other.app"_s)
                .name(u"Other"_s)
                .groups({u"TEAMID123X.com.example.shared"_s})
                .lastUsed(now.addDays(-3))
                .write();
    m_mac.app(u"/Applications/Twin.app"_s).id(u"com.twin.one"_s).name(u"Twin"_s).write();
    m_mac.app(u"~/Applications/Twin.app"_s).id(u"com.twin.two"_s).name(u"Twin"_s).write();
    // Runner gets the bytes of a real system program, so that it can be started from inside its
    // bundle.
    QFile sleeper(u"/bin/sleep"_s);
    sleeper.open(QIODevice::ReadOnly);
    runner = m_mac.app(u"/Applications/Runner.app"_s).id(u"com.example.runner"_s).executable(sleeper.readAll()).write();
    elsewhere = m_mac.app(u"~/Downloads/Elsewhere.app"_s).id(u"com.example.elsewhere"_s).write();

    exampleCache = m_mac.userFolder(u"Caches"_s, u"com.example.app"_s, 8192, 2);
    m_mac.userFile(u"Preferences"_s, u"com.example.app.plist"_s, 100);
    m_mac.userFolder(u"Application Support"_s, u"Example"_s, 4096);
    // Example and Other both declare this group, which makes the folder shared between them.
    m_mac.userFolder(u"Group Containers"_s, u"TEAMID123X.com.example.shared"_s, 4096);
    m_mac.userFile(u"Preferences"_s, u"com.other.app.plist"_s, 100);
    m_mac.userFile(u"Preferences"_s, u"com.example.runner.plist"_s, 100);
    m_mac.systemLaunchDaemon(u"com.example.app.daemon"_s,
        {.program = u"/Library/PrivilegedHelperTools/com.example.app.daemon"_s,
            .associatedBundleIdentifiers = u"com.example.app"_s});
    m_mac.userFile(u"Caches"_s, u"com.example.elsewhere"_s, 100);
}

CliRun CliHarness::run(const QStringList &arguments, const QString &lang) const
{
    return runPlain(QStringList {u"--root"_s, m_mac.root(), u"--home"_s, m_mac.home()} + arguments, lang, timeout);
}

namespace {

CliRun finish(QProcess &process, std::chrono::milliseconds timeout = std::chrono::minutes(2))
{
    if (!process.waitForFinished(int(timeout.count()))) {
        process.kill();
        // Waits again so that the killed process has ended before its `QProcess` goes away.
        process.waitForFinished();
        return {.exitCode = -1, .out = {}, .err = u"timed out"_s};
    }
    // A crash also gives -1, the same code as a timeout, but keeps whatever was printed.
    return {.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        .out = QString::fromUtf8(process.readAllStandardOutput()),
        .err = QString::fromUtf8(process.readAllStandardError())};
}

void setLanguage(QProcess &process, const QString &lang)
{
    // Starts from the current environment because `setProcessEnvironment` replaces the whole set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PLUVO_LANG"_s, lang);
    process.setProcessEnvironment(environment);
}

} // namespace

CliRun CliHarness::runPlain(const QStringList &arguments, const QString &lang, std::chrono::milliseconds timeout)
{
    QProcess process;
    setLanguage(process, lang);
    process.start(QStringLiteral(PLUVO_CLI_PATH), arguments);
    // The program sees end of input at once, so a prompt cannot leave it waiting.
    process.closeWriteChannel();
    return finish(process, timeout);
}

CliRun CliHarness::runOnTerminal(const QStringList &arguments, const QByteArray &typed) const
{
    // `O_NOCTTY` keeps the new terminal from becoming the controlling terminal of the test
    // process.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        return {};
    // The terminal keeps what was typed until the program reads its line.
    const bool written = ::write(terminal, typed.constData(), size_t(typed.size())) == typed.size();
    QProcess process;
    setLanguage(process, u"en"_s);
    // The child reads from the other end of the terminal, where the typed bytes arrive as keyboard
    // input.
    process.setStandardInputFile(QFile::decodeName(::ptsname(terminal)));
    if (written)
        process.start(QStringLiteral(PLUVO_CLI_PATH),
            QStringList {u"--root"_s, m_mac.root(), u"--home"_s, m_mac.home()} + arguments);
    // The terminal must stay open until the run is over, since closing this end hangs up the
    // child's input. If the typing could not be written in full, nothing is started and the exit
    // code stays -1.
    const CliRun result = written ? finish(process) : CliRun {};
    ::close(terminal);
    return result;
}
