#pragma once

#include "CliSession.h"

/// `remove [--dry-run] [--yes] [--keep-app] [--exclude PATH]... [--no-name-matches]
/// [--no-containers] [--json] APP...`: the window's removal, from plan to report.
QCoro::Task<CliExit> runRemove(CliSession &session, CliArguments arguments);
