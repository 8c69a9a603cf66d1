#pragma once

#include "Records/AppIdentity.h"

#include <QString>
#include <QStringList>

/// How the name of an item found directly in a Library folder is read: the identity keys it may
/// stand for, and whether it is named like an application.
namespace LeftoverNames {

/// The keys of an item called `name` in the Library folder `location` ("Preferences/ByHost", ...):
/// the name, the name without its file suffix, host identifier or updater suffix, each expanded
/// by `candidateIdentities`. Each key appears once.
QStringList identityKeys(const QString &name, const QString &location);

/// `name` without the file suffix that follows the identifier it carries: one of the finder's
/// suffixes (".plist", ".savedState", ...) or an everyday file extension (".log", ".json", ...);
/// `name` itself when it has none. A suffix is never a label of the identifier.
QString withoutExtension(const QString &name);

/// Whether `name` is the application's name (or, in the updater cache location, its name plus the
/// updater suffix), ignoring letter case, in a location where such names count.
bool matchesName(const QString &name, const QString &location, const AppIdentity &app);

} // namespace LeftoverNames
