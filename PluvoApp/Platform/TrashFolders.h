#pragma once

#include "Records/AppIdentity.h"

#include <QString>
#include <QStringList>

/// Where things moved to the Trash lie: the `files` folders of the freedesktop Trashes, the home
/// Trash's and those on other volumes.
namespace TrashFolders {

/// The `files` folders of the Trashes this program knows: the home Trash's, then those of the
/// volumes its journals show it has moved items to, each once.
QStringList known(const QString &home);

/// Whether `path` lies directly in the `files` folder of the home Trash or of a volume's Trash
/// ($topdir/.Trash/$uid or $topdir/.Trash-$uid), as a bundle moved to the Trash does.
bool holds(const QString &path, const QString &home);

/// Whether `path`, as written (made absolute, "." and ".." dropped, no link followed), names an
/// item directly in a Trash's `files` folder that is not a folder reached without links. A link
/// there may lead to a live app elsewhere, so such a path stands for no bundle in the Trash.
bool isFalseTrashItem(const QString &path, const QString &home);

/// The applications lying in the known Trashes, read from their bundles.
QList<AppIdentity> apps(const QString &home);

} // namespace TrashFolders
