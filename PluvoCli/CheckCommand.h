#pragma once

#include "CliSession.h"

/// `check [--app] [--json] PATH...`: whether the safety rules let each path go to the Trash.
QCoro::Task<CliExit> runCheck(CliSession &session, CliArguments arguments);
