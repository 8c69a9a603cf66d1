#pragma once

#include "Records/AppIdentity.h"

#include <QList>
#include <QString>

/// The applications lying in a Trash: the freedesktop Trashes this program knows and the Mac's
/// own Trash folder in the home (".Trash"). They are gone from the user's view but not from the
/// disk, so their Library items are still theirs and nobody else's.
namespace TrashedApps {

QList<AppIdentity> read(const QString &home);

} // namespace TrashedApps
