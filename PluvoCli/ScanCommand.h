#pragma once

#include "CliSession.h"

/// `scan [--no-containers] [--sizes] [--json] APP...`: each app's leftovers, as the window finds
/// them, then the items probably related to it.
QCoro::Task<CliExit> runScan(CliSession &session, CliArguments arguments);
