#pragma once

#include "CliCommand.h"

/// The subcommands of pluvo-cli, in the order the usage text lists them.
namespace CliCommands {

const QList<CliCommand> &all();
const CliCommand *find(const QString &name);

} // namespace CliCommands
