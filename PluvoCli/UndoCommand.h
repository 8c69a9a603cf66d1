#pragma once

#include "CliSession.h"

/// `undo [--json]` puts the last removal back; `undo --list [--json]` lists the journaled removals.
CliExit runUndo(CliSession &session, const CliArguments &arguments);
