/*
 * Decides from paths and a property-list report where an application runs from and which disk
 * images belong to it. Nothing is unmounted or moved here; the check for a file's existence is
 * passed in by the caller. The three functions share no state and can be called in any order.
 */
#include "Install/InstallerLeftovers.h"

#include "System/PropertyList.h"

using namespace Qt::StringLiterals;

namespace InstallerLeftovers {

bool isOnDiskImage(const QString &bundlePath, const SystemRoot &root)
{
    return root.contains(u"/Volumes/"_s, bundlePath) || bundlePath.contains(Config::translocationFolder);
}

QList<Mount> mounts(const QByteArray &hdiutilInfoPlist, const QString &appName,
    const std::function<bool(const QString &)> &fileExists, const SystemRoot &root)
{
    const auto report = PropertyList::fromData(hdiutilInfoPlist);
    if (!report)
        return {};
    const auto images = report->root().value(u"images"_s);
    if (!images || !images->isArray())
        return {};

    QList<Mount> found;
    for (qsizetype i = 0; i < images->size(); ++i) {
        const auto image = images->at(i);
        const auto imagePath = image ? image->string(u"image-path"_s) : std::nullopt;
        const auto entities = image ? image->value(u"system-entities"_s) : std::nullopt;
        // An image without a path or a list of entities is passed over, and the rest of the report
        // still counts.
        if (!imagePath || !entities || !entities->isArray())
            continue;
        for (qsizetype j = 0; j < entities->size(); ++j) {
            const auto entity = entities->at(j);
            const auto mountPoint = entity ? entity->string(u"mount-point"_s) : std::nullopt;
            // Entities without a mount point are skipped. An image with two matching volumes
            // yields two entries with the same image path.
            if (mountPoint && root.contains(u"/Volumes/"_s, *mountPoint) && fileExists(*mountPoint + u'/' + appName))
                found.append({.imagePath = *imagePath, .mountPoint = *mountPoint});
        }
    }
    return found;
}

bool isTrashable(const QString &imagePath, const QString &home)
{
    const qsizetype dot = imagePath.lastIndexOf(u'.');
    const qsizetype slash = imagePath.lastIndexOf(u'/');
    // A name must stand before the dot: in "/Users/a/.dmg" the slash is at 8 and the dot at 9, so
    // 9 <= 8 + 1 rejects it. The same test rejects a dot that belongs to a parent folder.
    if (dot <= slash + 1 || imagePath.mid(dot + 1).toLower() != u"dmg")
        return false;
    // The added slash keeps "/Users/ann2/x.dmg" from counting as inside "/Users/ann".
    return imagePath.startsWith(home + u'/') && !imagePath.startsWith(home + u"/Library/"_s);
}

} // namespace InstallerLeftovers
