/*
 * Runs other programs through a QProcess local to each call, either blocking until the program
 * ends with its output in memory, or launching it detached.
 */
#include "Platform/ProcessRunner.h"

#include <QProcess>

ProcessRunning::Run ProcessRunner::run(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {.error = process.errorString()};

    QByteArray output;
    // The -1 lifts the default 30-second timeout, so a slow program is not cut off; the loop ends
    // when no more output can arrive.
    while (process.waitForReadyRead(-1))
        output += process.readAllStandardOutput();
    process.waitForFinished(-1);
    output += process.readAllStandardOutput();
    // An exit code means something only after a normal exit, so a crash gives started = true with
    // -1.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {.started = true, .exitStatus = status, .output = output};
}

std::optional<QString> ProcessRunner::startDetached(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return process.errorString();
    return std::nullopt;
}
