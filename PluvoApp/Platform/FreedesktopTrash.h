#pragma once

#include "Records/TrashItem.h"
#include "Records/TrashOutcome.h"
#include "System/FileHandle.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// Our writer of the freedesktop.org Trash. An item goes to the home Trash when it lies on the
/// same file system, else to its own file system's Trash ($topdir/.Trash/$uid when .Trash is a
/// sticky folder that is not a link, else $topdir/.Trash-$uid; either one ours and private). A
/// Trash folder, or its files/ or info/, that is a link, another user's or writable by other users
/// is refused. The info file is created
/// exclusively and written completely before one rename moves the item; if anything fails the
/// info file is removed and the item stays where it was. It never copies, never retries without
/// bound and never writes anywhere but a Trash.
class FreedesktopTrash final
{
public:
    /// `homeTrash`: the user's Trash folder (the one holding files/ and info/).
    explicit FreedesktopTrash(QString homeTrash);

    /// The home Trash of the user whose home folder is `home`: $XDG_DATA_HOME/Trash when that
    /// variable holds an absolute path, else <home>/.local/share/Trash.
    static QString homeTrashOf(const QString &home);

    const QString &homeTrash() const { return m_homeTrash; }

    /// Moves one item, relative to its folder opened without following links and verified to be
    /// the folder the item was checked in. The outcome says where it went, or why it did not.
    TrashOutcome move(const TrashItem &item) const;

    /// Whether `trashFolder` is a Trash this writer puts items in: the home Trash, or a private
    /// $topdir/.Trash-$uid or $topdir/.Trash/$uid of ours at the top of a file system.
    bool writesTo(const QString &trashFolder) const;

    /// A path as the info file's Path= key holds it: every byte but the unreserved characters and
    /// "/" percent-encoded, so that any name (a "%41", a line break, bytes that are not UTF-8)
    /// comes back exactly.
    static QByteArray encodedPath(const QByteArray &path);

    /// Why the Trash folder (or its files/ or info/) open as `folder` is not to be used: it belongs
    /// to another user, or other users may write to it and so swap what lies in it. Nothing when
    /// it is the user's own.
    static std::optional<QString> distrust(const FileHandle &folder, const QString &path);

private:
    QString m_homeTrash;
};
