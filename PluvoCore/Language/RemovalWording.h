#pragma once

#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"

/// The sentences that present a removal: before it (the confirmation) and after it (the result).
/// Shared by the window and the command line so both say the same thing.
namespace RemovalWording {

/// The bottom bar's "Move to Trash", also the confirmation's button.
QString moveToTrash();
/// The bottom bar's summary of the picks: "2 apps · 1.2 MB", or a request to pick when none is.
QString pickedSummary(qint64 apps, qint64 bytes);
/// What the bar says while the picked apps' files are looked for.
QString findingFiles();
/// What the bar's busy sign says while a removal runs.
QString movingToTrash();
/// What the bar says when "Move to Trash" finds nothing of the picked apps ticked to move.
QString nothingTicked();

/// "2 apps, 5 items, 1.2 MB will move to the Trash."
QString confirmHeadline(const RemovalPlan &plan);
/// The first six application names, then " and N more".
QString confirmNames(const RemovalPlan &plan);
QString confirmNote();

/// "1 app, 3 MB moved to the Trash." or "Nothing was moved to the Trash".
QString resultHeadline(const RemovalReport &report, qint64 bytes);
/// The reminder shown when something went to the Trash.
QString emptyTrashNote();
/// The label above the paths that did not move.
QString notMovedLabel();
/// The line for a path that was not attempted.
QString skipText(const SkipReason &reason);

} // namespace RemovalWording
