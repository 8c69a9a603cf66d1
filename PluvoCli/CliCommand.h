#pragma once

#include "CliArguments.h"
#include "CliSession.h"

#include <functional>

/// One subcommand of the command line: what it accepts and the function that runs it.
struct CliCommand {
    /// `optional`: the command decides, as when only one of its forms takes operands.
    enum class Operands { none, optional, required };

    QString name;
    QString synopsis; ///< its options and operands, as the usage text shows them; "\n" continues a long one
    QSet<QString> flags; ///< options without a value, without their dashes
    QSet<QString> valueOptions; ///< options that take a value, each may be repeated
    Operands operands = Operands::none;
    std::function<QCoro::Task<CliExit>(CliSession &session, CliArguments arguments)> run;
};
