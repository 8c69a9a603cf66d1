#pragma once

#include "CliSession.h"

/// `remove [--dry-run] [--yes] [--keep-app] [--exclude PATH]... [--no-name-matches] [--related]
/// [--no-containers] [--json] APP...`: the window's removal, from plan to report; the related
/// items only with --related.
QCoro::Task<CliExit> runRemove(CliSession &session, CliArguments arguments);
