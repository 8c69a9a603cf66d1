/*
 * Starts with the apps of the freedesktop Trashes and adds those lying directly in the home's
 * ".Trash" whose id is not yet listed.
 */
#include "Platform/TrashedApps.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Platform/TrashFolders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace TrashedApps {

namespace {

namespace Config {
const auto macTrash = u"/.Trash"_s;
} // namespace Config

} // namespace

QList<AppIdentity> read(const QString &home)
{
    QList<AppIdentity> found = TrashFolders::apps(home);
    const QString folder = home + Config::macTrash;
    const QStringList names = QDir(folder).entryList({u"*.app"_s}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : names) {
        std::optional<AppIdentity> app = AppCatalog::identity(folder + u'/' + name, CodesignReader());
        // The list grows as the loop runs, so of two bundles in ".Trash" with the same id only the
        // first is added.
        if (app && std::none_of(found.cbegin(), found.cend(), [&](const AppIdentity &other) {
                return other.id() == app->id();
            }))
            found.append(std::move(*app));
    }
    return found;
}

} // namespace TrashedApps
