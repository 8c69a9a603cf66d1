#pragma once

#include "CliSession.h"

/// `protect APP...` and `unprotect APP...`: adds the apps' bundle identifiers to the protected
/// list, or takes them off it (an identifier no longer installed may be named as it is).
QCoro::Task<CliExit> runProtect(CliSession &session, CliArguments arguments);
QCoro::Task<CliExit> runUnprotect(CliSession &session, CliArguments arguments);
/// `protected [--json]`: the protected identifiers with the installed apps that have them.
QCoro::Task<CliExit> runProtected(CliSession &session, CliArguments arguments);
