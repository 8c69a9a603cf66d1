#pragma once

#include "CliSession.h"

/// `reset [--dry-run] [--yes] [--json] APP...`: moves each app's own items that it makes again
/// (caches, saved state, logs, web storage, cookies, preferences) to the Trash and keeps the app,
/// as the window's reset does with its default ticks.
QCoro::Task<CliExit> runReset(CliSession &session, CliArguments arguments);
