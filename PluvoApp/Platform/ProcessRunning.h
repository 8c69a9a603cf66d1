#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// Starts other programs, always with an argument list and never through a shell: the seam
/// between the install steps and the tools they run, which tests replace.
class ProcessRunning
{
public:
    /// How one run ended.
    struct Run {
        bool started = false;
        int exitStatus = -1; ///< -1 when it did not start or did not exit normally
        QByteArray output; ///< everything it wrote to standard output
        QString error; ///< why it did not start; empty otherwise

        friend bool operator==(const Run &, const Run &) = default;
    };

    virtual ~ProcessRunning() = default;

    /// Runs the program to its end with standard output captured and standard error discarded.
    virtual Run run(const QString &program, const QStringList &arguments) const = 0;
    /// Starts a program that outlives this process; the reason when it could not be started.
    virtual std::optional<QString> startDetached(const QString &program, const QStringList &arguments) const = 0;
};
