#pragma once

#include "Records/LeftBehindItem.h"
#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"

/// How the result of a removal tells what stayed on disk: the window and the command line say
/// the same.
namespace LeftBehindWording {

/// The label above the items that stayed.
QString label();
/// Why the item stayed.
QString reason(const LeftBehindItem &item);
/// What a person can do about it.
QString next(const LeftBehindItem &item);
/// The reason's stable name in JSON.
QString key(LeftBehindItem::Reason reason);
/// Whether the item is still where it was, so that it can be shown in the file manager.
bool isInPlace(const LeftBehindItem &item);

/// What of the removed apps was running and was stopped (helpers and jobs); empty when nothing was.
QString stoppedNote(const RemovalReport &report);

/// The word, before leftovers alone move, that the background jobs whose files move are stopped.
QString confirmStopsJobs();
/// Which of the two `plan` calls for: the helpers' when it moves a bundle, the jobs' when it
/// moves only a job's file among other files; empty when it stops nothing.
QString confirmStops(const RemovalPlan &plan);
/// What putting back does not do for the jobs and helpers a removal stopped.
QString putBackRestartsNothing();

} // namespace LeftBehindWording
