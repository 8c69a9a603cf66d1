#include "Platform/TrashFolders.h"

#include "Discovery/AppCatalog.h"
#include "Discovery/CodesignReader.h"
#include "Platform/FreedesktopTrash.h"
#include "Platform/RemovalJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace TrashFolders {

namespace {

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A volume's Trash is "$topdir/.Trash-$uid", or "$topdir/.Trash/$uid" inside a shared one.
bool isVolumeTrash(const QString &trash)
{
    static const QRegularExpression own(u"^\\.Trash-\\d+$"_s);
    static const QRegularExpression user(u"^\\d+$"_s);
    const QString name = nameOf(trash);
    // "/mnt/d/.Trash-1000" matches by its own name; "/mnt/d/.Trash/1000" needs both the number and
    // its parent's name, since a bare number could be any folder.
    return own.match(name).hasMatch() || (user.match(name).hasMatch() && nameOf(parentOf(trash)) == u".Trash"_s);
}

bool isFilesOf(const QString &folder, const QString &home)
{
    if (nameOf(folder) != u"files"_s)
        return false;
    const QString trash = parentOf(folder);
    return trash == FreedesktopTrash::homeTrashOf(home) || isVolumeTrash(trash);
}

} // namespace

QStringList known(const QString &home)
{
    QStringList folders {FreedesktopTrash::homeTrashOf(home) + u"/files"_s};
    const QString journals = RemovalJournal::folderOf(home);
    // Journals that may not be acted on add no folders, but the home Trash still counts.
    if (RemovalJournal::distrust(journals, home))
        return folders;
    for (const JournalSummary &summary : RemovalJournal::list(journals).removals) {
        // A summary carries no items, so the journal is read again; it may have gone or changed
        // since it was listed.
        const std::optional<JournaledRemoval> removal = RemovalJournal::read(summary.file).removal;
        if (!removal)
            continue;
        for (const JournalEntry &entry : removal->items) {
            if (!entry.placement)
                continue;
            const QString folder = parentOf(QDir::cleanPath(entry.placement->path));
            // A volume that is not mounted has no such folder now and is left out.
            if (isFilesOf(folder, home) && !folders.contains(folder) && QFileInfo(folder).isDir())
                folders.append(folder);
        }
    }
    return folders;
}

QList<AppIdentity> apps(const QString &home)
{
    QList<AppIdentity> found;
    for (const QString &folder : known(home)) {
        const QStringList names
            = QDir(folder).entryList({u"*.app"_s}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : names) {
            if (std::optional<AppIdentity> app = AppCatalog::identity(folder + u'/' + name, CodesignReader()))
                found.append(std::move(*app));
        }
    }
    return found;
}

bool holds(const QString &path, const QString &home)
{
    // Cleaned first, so that "/mnt/d/.Trash-1000/files/A.app/" has `files` as its parent despite
    // the last slash, and ".." cannot fake one.
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(u'/') && isFilesOf(parentOf(clean), home);
}

bool isFalseTrashItem(const QString &path, const QString &home)
{
    const QString written = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!holds(written, home))
        return false;
    struct stat item {
    };
    if (::lstat(QFile::encodeName(written).constData(), &item) != 0 || !S_ISDIR(item.st_mode))
        return true;
    // The item itself is a folder; a link in the Trash's own folders ("files", the Trash, a shared
    // ".Trash") would still put it somewhere else than where it is said to lie. What lies above
    // them (the home folder, a volume) may be reached through links as anywhere else.
    const QString trash = parentOf(parentOf(written));
    const QString above = nameOf(parentOf(trash)) == u".Trash"_s ? parentOf(parentOf(trash)) : parentOf(trash);
    // A volume mounted at "/" leaves nothing above its Trash.
    const QString real = above.isEmpty() ? QString() : QFileInfo(above).canonicalFilePath();
    if (!above.isEmpty() && real.isEmpty())
        return true;
    return QFileInfo(written).canonicalFilePath() != real + written.mid(above.size());
}

} // namespace TrashFolders
