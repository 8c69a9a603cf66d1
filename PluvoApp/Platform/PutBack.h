#pragma once

#include "Records/PutBackReport.h"

#include <QCoroTask>

/// Puts a journaled removal back: each item moves from the Trash to its original path and its
/// info file goes. Nothing is ever overwritten: an item whose original path is taken again, or
/// that is no longer in the Trash as the removal left it, stays where it is and is reported.
/// Missing folders above an original path are made again (the user expects the item back where it
/// was), but only on the disk the item is on, so that nothing is put under a folder whose disk is
/// not mounted. A removal is put back once; its journal then says so and later calls do nothing.
namespace PutBack {

/// Puts back the removal whose journal is `file`. File work: keep it off the GUI thread.
PutBackReport removal(const QString &file, const QDateTime &now);

/// Puts back the newest removal journaled in `folder` (see RemovalJournal::folderOf).
PutBackReport lastRemoval(const QString &folder, const QDateTime &now);

/// `removal` on a worker thread, for the window.
QCoro::Task<PutBackReport> run(QString file);

} // namespace PutBack
