/*
 * Checks how the installer's leftovers are recognised: whether the app runs from a disk image,
 * which mounted images hold it, and which image files may go to the trash. The mount tests build
 * property lists shaped like a report of attached images and pass in a set of existing paths
 * instead of looking at the disk. The other tests work on path strings alone, so no image is ever
 * mounted.
 */
#include "Install/InstallerLeftovers.h"

#include "System/PropertyList.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using InstallerLeftovers::Mount;

namespace {

QByteArray report(const QByteArray &images)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>framework</key><string>671.100.2</string>
	<key>images</key>
	<array>)"
        + images + R"(</array>
	<key>revision</key><string>671.100.2</string>
	<key>vendor</key><string>Apple</string>
</dict>
</plist>
)";
}

QByteArray image(const QByteArray &path, const QByteArray &entities)
{
    // One attached image may carry several entities, such as partitions, and the caller joins
    // their dictionaries into the array.
    return "<dict><key>image-path</key><string>" + path
        + "</string><key>image-type</key><string>UDIF read-only compressed (zlib)</string>"
          "<key>system-entities</key><array>"
        + entities + "</array></dict>";
}

QByteArray entity(const QByteArray &mountPoint)
{
    QByteArray device = "<dict><key>content-hint</key><string>Apple_HFS</string>"
                        "<key>dev-entry</key><string>/dev/disk4s1</string>";
    // An empty argument leaves the key out altogether, as for an entity that has no mounted
    // volume.
    if (!mountPoint.isEmpty())
        device += "<key>mount-point</key><string>" + mountPoint + "</string>";
    return device + "<key>volume-kind</key><string>hfs</string></dict>";
}

QList<Mount> mountsWith(const QByteArray &bytes, const QSet<QString> &existing)
{
    // The lambda answers existence queries from the set, so a mount counts only if the set holds
    // the app's full path below its mount point.
    return InstallerLeftovers::mounts(
        bytes, u"Trellow Pluvo.app"_s, [&](const QString &path) { return existing.contains(path); });
}

} // namespace

TEST(InstallerLeftovers, isOnDiskImageForVolumesAndTranslocatedCopies)
{
    struct Case {
        QString path;
        bool onDiskImage;
    };
    // Two rules show in these rows: the path starts with the Volumes folder, or some folder along
    // it is named exactly AppTranslocation. Similar names, or a Volumes folder deeper down, do not
    // qualify.
    const QList<Case> cases {
        {u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s, true},
        {u"/private/var/folders/xy/T/AppTranslocation/1A2B/d/Trellow Pluvo.app"_s, true},
        {u"/Users/me/Downloads/x/AppTranslocation/Trellow Pluvo.app"_s, true},
        {u"/Applications/Trellow Pluvo.app"_s, false},
        {u"/VolumesX/Trellow Pluvo.app"_s, false},
        {u"/Users/me/Volumes/Trellow Pluvo.app"_s, false},
        {u"/Users/me/AppTranslocationX/Trellow Pluvo.app"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstallerLeftovers::isOnDiskImage(c.path), c.onDiskImage) << c.path.toStdString();
}

TEST(InstallerLeftovers, isOnDiskImageLooksForVolumesUnderTheSystemRoot)
{
    // With another system root, the Volumes folder is expected below that root, and the usual one
    // no longer counts.
    const SystemRoot root(u"/tmp/mac"_s);
    EXPECT_TRUE(InstallerLeftovers::isOnDiskImage(u"/tmp/mac/Volumes/P/Trellow Pluvo.app"_s, root));
    EXPECT_FALSE(InstallerLeftovers::isOnDiskImage(u"/Volumes/P/Trellow Pluvo.app"_s, root));
}

TEST(InstallerLeftovers, mountsKeepTheReportsOrderOfVolumesHoldingTheApp)
{
    // The first image has three entities: one without a mount point, one holding the app and one
    // holding nothing known. It therefore yields a single mount. The second image's volume holds a
    // different app and is dropped, while the third follows in report order.
    const QByteArray bytes = report(
        image("/Users/me/Downloads/Pluvo.dmg", entity("") + entity("/Volumes/Trellow Pluvo") + entity("/Volumes/Extra"))
        + image("/Users/me/Downloads/Other.dmg", entity("/Volumes/Other"))
        + image("/Users/me/Downloads/Pluvo 2.dmg", entity("/Volumes/Trellow Pluvo 1")));
    const QSet<QString> existing {u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s,
        u"/Volumes/Trellow Pluvo 1/Trellow Pluvo.app"_s, u"/Volumes/Other/Something Else.app"_s};

    const QList<Mount> expected {
        {.imagePath = u"/Users/me/Downloads/Pluvo.dmg"_s, .mountPoint = u"/Volumes/Trellow Pluvo"_s},
        {.imagePath = u"/Users/me/Downloads/Pluvo 2.dmg"_s, .mountPoint = u"/Volumes/Trellow Pluvo 1"_s},
    };
    EXPECT_EQ(mountsWith(bytes, existing), expected);
}

TEST(InstallerLeftovers, mountsIgnoreWhatTheyCannotUse)
{
    // The app is listed as present under both mount points, so these reports are turned down for
    // their own content and not because the app is missing. In the first report that content is a
    // mount point outside the Volumes folder.
    const QSet<QString> existing {u"/Volumes/P/Trellow Pluvo.app"_s, u"/mnt/P/Trellow Pluvo.app"_s};
    // This mount would qualify, but without an image path there is no file to connect it with.
    const QByteArray withoutPath = "<dict><key>system-entities</key><array>" + entity("/Volumes/P") + "</array></dict>";
    const QByteArray withoutEntities = "<dict><key>image-path</key><string>/x.dmg</string></dict>";
    const QByteArray entitiesNotArray
        = "<dict><key>image-path</key><string>/x.dmg</string><key>system-entities</key><string>no</string></dict>";
    const QList<QByteArray> reports {
        report(image("/x.dmg", entity("/mnt/P"))),
        report(withoutPath),
        report(withoutEntities),
        report(entitiesNotArray),
        report("<string>not an image</string>"),
        R"(<?xml version="1.0"?><plist version="1.0"><array><string>images</string></array></plist>)",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>images</key><string>x</string></dict></plist>)",
        "hdiutil: info failed - not a property list",
        QByteArray(),
    };
    for (const QByteArray &bytes : reports)
        EXPECT_TRUE(mountsWith(bytes, existing).isEmpty()) << bytes.toStdString();
}

TEST(InstallerLeftovers, mountsReadBinaryReports)
{
    // The same structure is encoded in binary form, with just the keys the parser needs. The outer
    // keys of the XML helper, such as framework and vendor, are left out and the mount is still
    // found.
    const QVariantMap device {{u"mount-point"_s, u"/Volumes/P"_s}};
    const QVariantMap attached {
        {u"image-path"_s, u"/Users/me/Downloads/P.dmg"_s}, {u"system-entities"_s, QVariantList {QVariant(device)}}};
    const QByteArray binary = PropertyList::encode(
        QVariantMap {{u"images"_s, QVariantList {QVariant(attached)}}}, PropertyList::Format::binary);

    const QList<Mount> expected {{.imagePath = u"/Users/me/Downloads/P.dmg"_s, .mountPoint = u"/Volumes/P"_s}};
    EXPECT_EQ(mountsWith(binary, {u"/Volumes/P/Trellow Pluvo.app"_s}), expected);
}

TEST(InstallerLeftovers, isTrashableOnlyForDiskImagesInTheHomeOutsideLibrary)
{
    const QString home = u"/Users/me"_s;
    struct Case {
        QString path;
        bool trashable;
    };
    // A path passes when it lies below the home folder, outside its Library, and its file name
    // ends in the dmg extension in any letter case. The extension needs a dot and a name before
    // it, so "dmg" and ".dmg" both fail. The last two rows share the home path's opening letters
    // without being inside it.
    const QList<Case> cases {
        {u"/Users/me/Downloads/TrellowPluvo.dmg"_s, true},
        {u"/Users/me/Downloads/TrellowPluvo.DMG"_s, true},
        {u"/Users/me/Desktop/old/Pluvo.Dmg"_s, true},
        {u"/Users/me/Library/Caches/TrellowPluvo.dmg"_s, false},
        {u"/Users/me/Library/x.dmg"_s, false},
        {u"/tmp/TrellowPluvo.dmg"_s, false},
        {u"/Users/me/Downloads/TrellowPluvo.iso"_s, false},
        {u"/Users/me/Downloads/TrellowPluvo.dmg.part"_s, false},
        {u"/Users/me/Downloads/dmg"_s, false},
        {u"/Users/me/Downloads/.dmg"_s, false},
        {u"/Users/meX/Downloads/TrellowPluvo.dmg"_s, false},
        {u"/Users/me.dmg"_s, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstallerLeftovers::isTrashable(c.path, home), c.trashable) << c.path.toStdString();
}
