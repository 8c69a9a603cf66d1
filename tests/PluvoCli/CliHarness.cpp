#include "CliHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::StringLiterals;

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
    QFile sleeper(u"/bin/sleep"_s);
    sleeper.open(QIODevice::ReadOnly);
    runner = m_mac.app(u"/Applications/Runner.app"_s).id(u"com.example.runner"_s).executable(sleeper.readAll()).write();
    elsewhere = m_mac.app(u"~/Downloads/Elsewhere.app"_s).id(u"com.example.elsewhere"_s).write();

    exampleCache = m_mac.userFolder(u"Caches"_s, u"com.example.app"_s, 8192, 2);
    m_mac.userFile(u"Preferences"_s, u"com.example.app.plist"_s, 100);
    m_mac.userFolder(u"Application Support"_s, u"Example"_s, 4096);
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
    return runPlain(QStringList {u"--root"_s, m_mac.root(), u"--home"_s, m_mac.home()} + arguments, lang);
}

CliRun CliHarness::runPlain(const QStringList &arguments, const QString &lang)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PLUVO_LANG"_s, lang);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PLUVO_CLI_PATH), arguments);
    process.closeWriteChannel();
    process.waitForFinished(120'000);
    return {.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        .out = QString::fromUtf8(process.readAllStandardOutput()),
        .err = QString::fromUtf8(process.readAllStandardError())};
}
