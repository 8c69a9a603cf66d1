#pragma once

#include "CliSession.h"

/// `list [--unused] [--json]`: the installed applications in list order.
QCoro::Task<CliExit> runList(CliSession &session, CliArguments arguments);
