#pragma once

#include <QSet>
#include <QStringList>

#include <optional>

/// What the command line asked for, after the options were read and checked.
struct CliArguments {
    enum class Command { list, scan, remove, check, undo };

    std::optional<QString> root; ///< the folder that stands for "/"
    std::optional<QString> home;
    Command command = Command::list;
    QSet<QString> flags; ///< the subcommand's flags, without their dashes: "json", "yes", ...
    QStringList operands;

    bool has(const QString &flag) const { return flags.contains(flag); }

    friend bool operator==(const CliArguments &, const CliArguments &) = default;
};

/// Reads the arguments after the program name; on a usage error `error` holds the one-line reason.
struct CliParse {
    std::optional<CliArguments> arguments;
    QString error;

    static CliParse parse(const QStringList &arguments);
};

/// The usage text printed for --help and after a usage error.
QString cliUsage();
