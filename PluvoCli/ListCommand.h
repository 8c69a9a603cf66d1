#pragma once

#include "CliSession.h"

/// `list [--unused] [--sizes] [--json]`: the installed applications in list order, with their
/// running state and last use, and with --sizes what each takes on disk with its leftovers.
QCoro::Task<CliExit> runList(CliSession &session, CliArguments arguments);
