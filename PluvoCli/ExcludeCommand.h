#pragma once

#include "CliCommand.h"

/// `exclude PATH...` and `include PATH...`: adds the items to the list of items never to offer, or
/// offers them again. Every way of removing leaves an excluded item, and all inside it, in place.
QCoro::Task<CliExit> runExclude(CliSession &session, CliArguments arguments);
QCoro::Task<CliExit> runInclude(CliSession &session, CliArguments arguments);
/// `excluded [--json]`: the items never to offer, each with whether it is still there.
QCoro::Task<CliExit> runExcluded(CliSession &session, CliArguments arguments);
