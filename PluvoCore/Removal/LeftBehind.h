#pragma once

#include "Records/AppRow.h"
#include "Records/RemovalReport.h"
#include "Records/RemovalRequest.h"

/// What of each app of a finished removal is still on disk, and why: read from the rows the plan
/// was made of and from the report of what moved.
namespace LeftBehind {

/// By bundle path, for every request of which something moved; `rows` holds the requests' rows
/// where the list had one (orphans have none), `excluded` the items never to offer, which no plan
/// held. An app with nothing left has no entry.
QMap<QString, QList<LeftBehindItem>> of(const QList<RemovalRequest> &requests, const QList<AppRow> &rows,
    const RemovalReport &report, const QStringList &excluded = {});

} // namespace LeftBehind
