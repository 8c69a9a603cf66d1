#pragma once

#include "CliConsole.h"
#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"

#include <QString>

/// What the commands that move files (`remove`, `reset`, `orphans --remove`) say alike.
namespace RemovalText {

/// Why nothing moved when there is no terminal to ask on and `--yes` was not given.
QString needsTerminal();

/// The confirmation's closing note, and what of the apps' processes the plan stops.
void printConfirmNote(CliConsole &console, const RemovalPlan &plan);

/// The paths that did not move, each with why, under the result's "not moved" heading; nothing
/// when every path moved.
void printNotMoved(CliConsole &console, const RemovalReport &report);

/// What of the removed apps was stopped, then what of each app stayed on disk or may still be
/// listed, each with why and what to do, under the "left behind" heading.
void printLeftBehind(CliConsole &console, const RemovalReport &report);

} // namespace RemovalText
