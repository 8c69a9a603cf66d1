#pragma once

#include "SampleMac.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

/// What one run of pluvo-cli printed and returned.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;

    QJsonObject json() const;
};

/// A small sample Mac and a way to run the real pluvo-cli on it through --root and --home.
class CliHarness
{
public:
    CliHarness();

    /// Runs pluvo-cli with `--root` and `--home` of the tree, in the given language, with standard
    /// input from a pipe (never a terminal).
    CliRun run(const QStringList &arguments, const QString &lang = QStringLiteral("en")) const;
    /// Runs pluvo-cli with exactly these arguments; a run still going after `timeout` is killed and
    /// returns exit code -1.
    static CliRun runPlain(const QStringList &arguments, const QString &lang = QStringLiteral("en"),
        std::chrono::milliseconds timeout = std::chrono::minutes(2));
    /// Runs pluvo-cli as `run` does, but with standard input on a pseudo-terminal that has
    /// `typed` waiting on it, as if the user typed it at the prompt.
    CliRun runOnTerminal(const QStringList &arguments, const QByteArray &typed) const;

    const SampleMac &mac() const { return m_mac; }
    QString tempPath() const { return m_dir.path(); }

    QString example; ///< /Applications/Example.app: leftovers of every kind, unused for 200 days
    QString other; ///< /Applications/Other.app: shares a group container with Example
    QString runner; ///< an app whose executable can be started
    QString elsewhere; ///< an app outside the application folders
    QString exampleCache; ///< ~/Library/Caches/com.example.app
    /// How long `run` waits for one run before it kills it.
    std::chrono::milliseconds timeout = std::chrono::minutes(2);

private:
    QTemporaryDir m_dir;
    SampleMac m_mac;
};
