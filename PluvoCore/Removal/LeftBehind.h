#pragma once

#include "Records/AppRow.h"
#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"

/// What of each app of a finished removal is still on disk, and why: what the plan knew of and
/// left out when it was made, held against the report of what moved.
namespace LeftBehind {

/// The key of a request's app among the left-behind items: its bundle path, or the identifier
/// of a removed app whose leftovers alone go (they have no bundle).
QString keyOf(const AppIdentity &app);

/// What a plan taking `taken` of `row` leaves of what the row shows: items in the system area,
/// shared, unticked, kept out by an exclusion (`excluded`), related and not chosen; and what of
/// `taken` the system settings may list once it moved (jobs, the bundle of a background-active app).
QList<LeftBehindItem> outOf(const AppRow &row, const QStringList &taken, const QStringList &excluded = {});

/// By `keyOf`, for every request of `plan` of which something moved: what it left out and did not
/// move after all, what a safety rule or an exclusion kept, and what moved yet may still be listed.
/// An app with nothing left has no entry.
QMap<QString, QList<LeftBehindItem>> of(const RemovalPlan &plan, const RemovalReport &report);

} // namespace LeftBehind
