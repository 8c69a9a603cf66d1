/*
 * Exercises InstallCleanup::cleanUp, which ejects mounted disk images that hold the app and offers
 * to move the downloaded ones to the Trash. A real ProcessRunner starts a shell script in
 * hdiutil's place, and script and tests share three files beside it: report.plist, stuck and
 * detached. A test creates images with attach(), joins their entries in report(), awaits cleanUp,
 * and then checks the eject attempts, log, alerts and trash.
 */
#include "CoroTest.h"
#include "InstallFakes.h"
#include "Language/Lang.h"
#include "Platform/DirectTrasher.h"
#include "Platform/InstallCleanup.h"
#include "Platform/ProcessRunner.h"
#include "SampleFiles.h"
#include "TrashSandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Plays the disk-image tool: "info -plist" prints the report beside it, "detach" records the mount
// point and fails for the mount points listed in "stuck".
const QByteArray fakeHdiutil = R"(#!/bin/sh
here=$(dirname "$0")
case "$1" in
info) cat "$here/report.plist" ;;
detach)
    printf '%s\n' "$2" >> "$here/detached"
    if grep -qxF "$2" "$here/stuck" 2>/dev/null; then
        echo "hdiutil: couldn't unmount - Resource busy" >&2
        exit 16
    fi ;;
esac
)";

// Describes one image with two entities, of which only the second has a mount point, so a reader
// must cope with entities that lack one. The paths are inserted without XML escaping and must not
// contain characters such as & or <.
QByteArray imageEntry(const QString &imagePath, const QString &mountPoint)
{
    return "<dict>\n<key>image-path</key><string>" + imagePath.toUtf8()
        + "</string>\n<key>image-type</key><string>UDIF read-only compressed (zlib)</string>\n"
          "<key>system-entities</key><array>\n"
          "<dict><key>content-hint</key><string>GUID_partition_scheme</string>"
          "<key>dev-entry</key><string>/dev/disk4</string></dict>\n"
          "<dict><key>content-hint</key><string>Apple_HFS</string><key>dev-entry</key><string>/dev/disk4s1</string>"
          "<key>mount-point</key><string>"
        + mountPoint.toUtf8() + "</string><key>volume-kind</key><string>hfs</string></dict>\n</array>\n</dict>\n";
}

class InstallerImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Lang::setCurrent(Lang::en);
        root = m_dir.filePath(u"mac"_s);
        home = m_dir.filePath(u"home"_s);
        tools = root + u"/usr/bin"_s;
        SampleFiles::writeFile(tools + u"/hdiutil"_s, fakeHdiutil);
        // ProcessRunner really starts this script, so it needs the executable bit.
        SampleFiles::makeExecutable(tools + u"/hdiutil"_s);
    }

    void TearDown() override { Lang::setCurrent(Lang::ko); }

    // An attached image: its file (unless it is gone) and its volume holding the item `volumeHolds`.
    QByteArray attach(const QString &imagePath, const QString &volume, const QString &volumeHolds, bool stuck = false)
    {
        // A path containing "gone" is still reported as attached but gets no file, like a download
        // deleted while its volume is mounted.
        if (!imagePath.contains(u"gone"_s))
            SampleFiles::writeFile(imagePath, "koly");
        QDir().mkpath(volume + u'/' + volumeHolds);
        // The script compares whole lines, so listing ".../Stuck" would not affect a volume named
        // ".../Stuck 1".
        if (stuck)
            appendLine(tools + u"/stuck"_s, volume);
        return imageEntry(imagePath, volume);
    }

    // Appending lets several volumes be listed. The newline ends the entry for the script's
    // whole-line match.
    static void appendLine(const QString &path, const QString &line)
    {
        QFile file(path);
        file.open(QIODevice::Append);
        file.write(line.toUtf8() + '\n');
    }

    // Takes the joined entries of all images and replaces any earlier report, so a test calls it
    // once with everything that is attached.
    void report(const QByteArray &images)
    {
        SampleFiles::writeFile(tools + u"/report.plist"_s,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
            "<key>framework</key><string>671.100.2</string>\n<key>images</key>\n<array>\n"
                + images + "</array>\n<key>vendor</key><string>Apple</string>\n</dict>\n</plist>\n");
    }

    QStringList detached() const
    {
        QFile file(tools + u"/detached"_s);
        // The script creates this file at the first detach, so a missing file means that no eject
        // was tried.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One entry per attempt, in order and with repeats, which lets a test count retries.
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The launch path and arguments are left out because cleanUp is given the app's name directly.
    // A zero eject pause makes retries follow at once.
    InstallCleanup::Services services(std::shared_ptr<const Trashing> trasher = nullptr)
    {
        return {
            .root = SystemRoot(root),
            .home = home,
            .runner = std::make_shared<ProcessRunner>(),
            .trasher = trasher ? std::move(trasher) : std::make_shared<DirectTrasher>(m_trash.trashFolder()),
            .alerts = alerts,
            .log = log,
            .ejectPause = std::chrono::milliseconds(0),
        };
    }

    // Takes the file name, not the path. The button order matters: index 0 moves the image to the
    // Trash and index 1 keeps it.
    static Alert offer(const QString &name)
    {
        return {
            .message = u"Installation complete"_s,
            .informative = u"You no longer need the downloaded "_s + name + u". Move it to the Trash?"_s,
            .buttons = {u"Move to Trash"_s, u"Keep it"_s},
        };
    }

    QTemporaryDir m_dir;
    TrashSandbox m_trash {m_dir.filePath(u"trash"_s)};
    QString root;
    QString home;
    QString tools;
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    const QString app = u"Trellow Pluvo.app"_s;
};

TEST_F(InstallerImagesTest, ejectsImagesWithTheAppAndOffersOnlyDownloadedOnes)
{
    // The one image that meets every condition for the offer. Its upper-case extension shows that
    // the check ignores case.
    const QString downloaded = home + u"/Downloads/TrellowPluvo.DMG"_s;
    // This image and the next two are ejected but not offered: one lies in the home's Library, one
    // outside home, and one is not a .dmg.
    const QString cached = home + u"/Library/Caches/TrellowPluvo.dmg"_s;
    const QString temporary = m_dir.filePath(u"tmp/TrellowPluvo.dmg"_s);
    const QString iso = home + u"/Downloads/TrellowPluvo.iso"_s;
    // The last three are not offered either: one cannot be ejected, one holds a different app, and
    // one is mounted outside root's Volumes folder. No eject is even tried for the last two.
    const QString stuck = home + u"/Downloads/Stuck.dmg"_s;
    const QString other = home + u"/Downloads/Other.dmg"_s;
    const QString outside = home + u"/Downloads/Outside.dmg"_s;
    report(attach(downloaded, root + u"/Volumes/Trellow Pluvo"_s, app)
        + attach(cached, root + u"/Volumes/Trellow Pluvo 1"_s, app)
        + attach(temporary, root + u"/Volumes/Trellow Pluvo 2"_s, app)
        + attach(iso, root + u"/Volumes/Trellow Pluvo 3"_s, app) + attach(stuck, root + u"/Volumes/Stuck"_s, app, true)
        + attach(other, root + u"/Volumes/Other"_s, u"Other.app"_s)
        + attach(outside, m_dir.filePath(u"mnt/Outside"_s), app));

    await(InstallCleanup::cleanUp(app, services()));

    QStringList expectedEjects {root + u"/Volumes/Trellow Pluvo"_s, root + u"/Volumes/Trellow Pluvo 1"_s,
        root + u"/Volumes/Trellow Pluvo 2"_s, root + u"/Volumes/Trellow Pluvo 3"_s};
    // A busy volume gets six attempts in all, and just one log line once they have failed.
    for (int attempt = 0; attempt < 6; ++attempt)
        expectedEjects.append(root + u"/Volumes/Stuck"_s);
    EXPECT_EQ(detached(), expectedEjects);
    EXPECT_EQ(log->lines(), QStringList {u"Install cleanup: could not eject "_s + root + u"/Volumes/Stuck"_s});
    // The recorder has no answers queued and returns 0, which is "Move to Trash".
    EXPECT_EQ(alerts->shown, QList<Alert> {offer(u"TrellowPluvo.DMG"_s)});
    EXPECT_TRUE(m_trash.trashed().contains(downloaded));
    for (const QString &kept : {cached, temporary, iso, stuck, other, outside})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

TEST_F(InstallerImagesTest, keepsTheImageWhenTheUserSaysSo)
{
    const QString downloaded = home + u"/Downloads/TrellowPluvo.dmg"_s;
    // Ejected like the other image, but with no file left there is nothing to offer.
    const QString gone = home + u"/Downloads/gone.dmg"_s;
    report(attach(downloaded, root + u"/Volumes/Trellow Pluvo"_s, app)
        + attach(gone, root + u"/Volumes/Trellow Pluvo 1"_s, app));
    // The answer 1 picks "Keep it". The recorder has to be replaced before services() is called,
    // because services() passes on the pointer held at that moment.
    alerts = std::make_shared<RecordingAlerts>(QList<int> {1});

    await(InstallCleanup::cleanUp(app, services()));

    EXPECT_EQ(alerts->shown, QList<Alert> {offer(u"TrellowPluvo.dmg"_s)});
    EXPECT_TRUE(QFileInfo::exists(downloaded));
    EXPECT_TRUE(m_trash.trashed().isEmpty());
}

TEST_F(InstallerImagesTest, aRefusedMoveToTheTrashIsLoggedAndShown)
{
    const QString downloaded = home + u"/Downloads/TrellowPluvo.dmg"_s;
    report(attach(downloaded, root + u"/Volumes/Trellow Pluvo"_s, app));

    // The default answer agrees to the move, so the refusal comes from the trasher and not from
    // the user.
    await(InstallCleanup::cleanUp(app, services(std::make_shared<RefusingTrasher>(u"Operation not permitted"_s))));

    EXPECT_EQ(log->lines(),
        QStringList {u"Install cleanup: could not move "_s + downloaded + u" to the Trash: Operation not permitted"_s});
    const Alert failure {
        .style = Alert::Style::warning,
        .message = u"Could not move it to the Trash"_s,
        .informative = u"Operation not permitted"_s,
    };
    // The order counts: the offer comes first, then the failure that followed from accepting it.
    EXPECT_EQ(alerts->shown, (QList<Alert> {offer(u"TrellowPluvo.dmg"_s), failure}));
}

TEST_F(InstallerImagesTest, withoutTheDiskImageToolOnlyItsStartFailureIsLogged)
{
    // Takes away the script that SetUp wrote, so the process cannot start at all.
    QFile::remove(tools + u"/hdiutil"_s);

    await(InstallCleanup::cleanUp(app, services()));

    const QStringList lines = log->lines();
    ASSERT_EQ(lines.size(), 1);
    // The rest of the line is the system's own error text, so only the start is compared.
    EXPECT_TRUE(lines[0].startsWith(u"Install cleanup: hdiutil did not start: "_s)) << lines[0].toStdString();
    EXPECT_TRUE(alerts->shown.isEmpty());
}

TEST_F(InstallerImagesTest, anUnreadableReportCleansNothing)
{
    // The script prints this text and still exits with 0, so the run succeeds and only reading the
    // report as a plist fails. That case passes silently, without a log line.
    SampleFiles::writeFile(tools + u"/report.plist"_s, "hdiutil: info: failed\n");

    await(InstallCleanup::cleanUp(app, services()));

    EXPECT_TRUE(detached().isEmpty());
    EXPECT_TRUE(log->lines().isEmpty());
    EXPECT_TRUE(alerts->shown.isEmpty());
}

} // namespace
