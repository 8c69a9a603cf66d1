#pragma once

#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

/// What the command line asked for, after the options were read and checked.
struct CliArguments {
    std::optional<QString> root; ///< the folder that stands for "/"
    std::optional<QString> home;
    QString command;
    QSet<QString> flags; ///< the subcommand's flags, without their dashes: "json", "yes", ...
    QMap<QString, QStringList> values; ///< each option that takes a value: its values in the order given
    QStringList operands;

    bool has(const QString &flag) const { return flags.contains(flag); }
    QStringList valuesOf(const QString &option) const { return values.value(option); }

    friend bool operator==(const CliArguments &, const CliArguments &) = default;
};

/// Reads the arguments after the program name. Options may come before or after the command, as
/// "--option value" or "--option=value"; "--" ends the options. On a usage error `error` holds
/// the one-line reason; `help` is set when --help or -h was asked for.
struct CliParse {
    std::optional<CliArguments> arguments;
    bool help = false;
    QString error;

    static CliParse parse(const QStringList &arguments);
};

/// The usage text printed for --help and after a usage error.
QString cliUsage();
