#pragma once

#include "CliSession.h"

/// `undo [--json]` puts the last removal back; `undo --list [--json]` lists the journaled removals.
QCoro::Task<CliExit> runUndo(CliSession &session, CliArguments arguments);
