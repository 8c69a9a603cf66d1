#pragma once

#include "Platform/PluvoEnvironment.h"
#include "Records/PutBackReport.h"

#include <QCoroTask>

/// Puts a journaled removal back: each item moves from the Trash to its original path and its
/// info file goes. A journal is followed only as far as it can be proven to describe a removal
/// of ours: its item must sit directly in a Trash our writer uses, still be the file that was
/// moved there (and its info file the one written for it), and go back to a place the safety rules
/// let removal take from. Both ends of the move are folders opened without following links, so
/// no link swapped in anywhere can redirect it. Nothing is ever overwritten: an item whose
/// original path is taken again stays where it is and is reported. Missing folders above an
/// original path are made again (the user expects the item back where it was), but only on the
/// disk the item is on, so that nothing is put under a folder whose disk is not mounted. A
/// removal is put back once; its journal then says so and later calls do nothing.
namespace PutBack {

/// Puts back the removal whose journal is `file`, for the user and system root of `paths`. File
/// work: keep it off the GUI thread.
PutBackReport removal(const PluvoEnvironment::Paths &paths, const QString &file, const QDateTime &now);

/// Puts back the newest removal journaled for the user of `paths`.
PutBackReport lastRemoval(const PluvoEnvironment::Paths &paths, const QDateTime &now);

/// `removal` on a worker thread, for the window.
QCoro::Task<PutBackReport> run(PluvoEnvironment::Paths paths, QString file);

} // namespace PutBack
