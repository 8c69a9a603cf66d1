#pragma once

#include "CliSession.h"

/// `orphans [--sizes] [--json]`: the leftovers of apps that are gone, grouped by identifier.
/// `orphans --remove [--dry-run] [--yes] [--json] IDENTIFIER...`: moves the named groups to the
/// Trash with the plan, confirmation, exit statuses and journal of `remove`.
QCoro::Task<CliExit> runOrphans(CliSession &session, CliArguments arguments);
