#pragma once

#include "System/SystemRoot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

/// The pure decisions of the self-install and of tidying up after the installer: whether a bundle
/// runs from a disk image, which mounted images carry the application, and which image files may
/// be offered for the Trash.
namespace InstallerLeftovers {

/// One mounted volume of an attached disk image.
struct Mount {
    QString imagePath; ///< the disk-image file that is mounted
    QString mountPoint; ///< where one of its volumes is mounted, always under "/Volumes/"

    friend bool operator==(const Mount &, const Mount &) = default;
};

namespace Config {
/// The folder of the read-only copies the system makes of a downloaded application.
inline const QString translocationFolder = QStringLiteral("/AppTranslocation/");
} // namespace Config

/// Whether the bundle runs from a mounted volume or from a translocated copy.
bool isOnDiskImage(const QString &bundlePath, const SystemRoot &root = SystemRoot());

/// The mounts, in the report's order, of the images whose volume holds `appName` at its top level.
/// `hdiutilInfoPlist` is the disk-image tool's property-list report; anything unreadable gives none.
QList<Mount> mounts(const QByteArray &hdiutilInfoPlist, const QString &appName,
    const std::function<bool(const QString &)> &fileExists, const SystemRoot &root = SystemRoot());

/// Whether an image file may be offered for the Trash: a ".dmg" in the home folder, outside its Library.
bool isTrashable(const QString &imagePath, const QString &home);

} // namespace InstallerLeftovers
