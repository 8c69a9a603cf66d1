#pragma once

#include "Records/JournaledRemoval.h"
#include "Records/RemovalReport.h"

#include <optional>

/// The journals of removals on disk, one small JSON file per removal that moved something, so that
/// a removal can be put back after the window closed or the program crashed. A journal is written
/// whole or not at all: to a temporary file that is flushed to the disk and then renamed.
namespace RemovalJournal {

/// $XDG_DATA_HOME/Trellow Pluvo/removals when that variable holds an absolute path, else
/// <home>/.local/share/Trellow Pluvo/removals, beside the home Trash.
QString folderOf(const QString &home);

/// Records every trashed item of `report` with its place in the Trash, in a new journal in
/// `folder` (made private when missing). The journal's path, or nothing when nothing was trashed
/// or it could not be written.
std::optional<QString> write(const QString &folder, const RemovalReport &report, const QDateTime &now);

/// The journal at `file`; nothing when it is missing or not a whole journal.
std::optional<JournaledRemoval> read(const QString &file);

/// Every readable journal in `folder`, newest first. The temporary file of a write that never
/// finished is not a journal.
QList<JournaledRemoval> list(const QString &folder);

/// Rewrites a journal with the time it was put back, in the same whole-or-nothing way.
bool markUndone(const JournaledRemoval &removal, const QDateTime &now);

} // namespace RemovalJournal
