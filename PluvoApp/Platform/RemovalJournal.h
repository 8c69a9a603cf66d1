#pragma once

#include "Records/JournalReading.h"
#include "Records/JournalSummary.h"
#include "Records/RemovalReport.h"

#include <QMap>

#include <optional>

/// The journals of removals on disk, one small JSON file per removal that moved something, so that
/// a removal can be put back after the window closed or the program crashed. A journal is written
/// whole or not at all: to a temporary file that is flushed to the disk and then renamed. Read
/// back, it is outside input like any other file: it counts only in a private folder of the user
/// whose home it is, as a private regular file of that user, read with a bounded reader.
namespace RemovalJournal {

namespace Config {
/// A journal holds a few hundred bytes per item: this is over ten thousand items, more than one
/// removal moves, and anything larger is not one of ours. Read back, a journal takes a few times
/// its size in memory, so the limit also bounds what putting one back costs.
constexpr qint64 maxBytes = 8 * 1024 * 1024;
/// What a new journal may take: marking it undone later writes a time in place of null.
constexpr qint64 maxWrittenBytes = maxBytes - 64;
} // namespace Config

/// The journals of one folder, newest first, and the files that were passed over with why.
struct Listing {
    QList<JournalSummary> removals;
    QMap<QString, QString> skipped; ///< journal file → why it was not read
};

/// $XDG_DATA_HOME/Trellow Pluvo/removals when that variable holds an absolute path, else
/// <home>/.local/share/Trellow Pluvo/removals, beside the home Trash.
QString folderOf(const QString &home);

/// Why the journals in `folder` are not to be acted on by this process for the user whose home is
/// `home` (the folder is a link, not private, or belongs to another user than the one running);
/// nothing when they may be, or when there is no such folder yet.
std::optional<QString> distrust(const QString &folder, const QString &home);

/// Records every trashed item of `report` with its place in the Trash, in a new journal in
/// `folder` (made private when missing). The journal's path, or nothing when nothing was trashed,
/// the journal would be too large to be read back, or it could not be written.
std::optional<QString> write(const QString &folder, const RemovalReport &report, const QDateTime &now);

/// The journal at `file`, or why it is not read: not a private regular file of ours, too large,
/// or not a whole journal.
JournalReading read(const QString &file);

/// Every readable journal in `folder`, newest first; holds one journal's items at a time. The
/// temporary file of a write that never finished is not a journal.
Listing list(const QString &folder);

/// Rewrites a journal with the time it was put back, in the same whole-or-nothing way.
bool markUndone(const JournaledRemoval &removal, const QDateTime &now);

} // namespace RemovalJournal
