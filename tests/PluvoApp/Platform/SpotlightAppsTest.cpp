/*
 * Checks how the output of a search tool becomes a list of application paths. `fakeTool` writes a
 * shell script that logs its arguments, prints prepared bytes and then fails, and each test that
 * uses it hands its path to `SpotlightApps::find`. The log is read back with `arguments`, which
 * has something to show only after a search.
 */
#include "Platform/SpotlightApps.h"

#include "SampleMac.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SpotlightAppsTest : public ::testing::Test
{
protected:
    // A stand-in for the query tool: records its arguments, prints `output` and fails with status 3.
    QString fakeTool(const QByteArray &output)
    {
        const QString outputFile = mac.write(u"/tool/output"_s, output);
        // The argument count is printed first, so the log tells one argument with spaces from
        // several. `%1` is filled in by `arg`, while `%s` is left for the shell's `printf`.
        const QString script = u"#!/bin/sh\n"
                               "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                               "cat '%1'\n"
                               "echo 'mdfind: index unavailable' >&2\n"
                               "exit 3\n"_s.arg(outputFile);
        const QString tool = mac.write(u"/tool/mdfind"_s, script.toUtf8());
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
        return tool;
    }

    QByteArray arguments() const
    {
        QFile file(mac.path(u"/tool/arguments"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    SampleMac mac {dir.path()};
};

TEST_F(SpotlightAppsTest, returnsEveryPrintedPathInOrderWhateverTheExitStatus)
{
    const QString tool = fakeTool(u"/Applications/Sketch Book.app\n\n/Users/민지/Applications/Café.app\n\n\n"
                                  "/Volumes/Backup/Old.app"_s.toUtf8());

    // Blank lines are dropped, and the last path counts although no newline follows it.
    EXPECT_EQ(SpotlightApps::find(tool),
        QStringList({u"/Applications/Sketch Book.app"_s, u"/Users/민지/Applications/Café.app"_s,
            u"/Volumes/Backup/Old.app"_s}));
    EXPECT_EQ(arguments(), "1\nkMDItemContentType == 'com.apple.application-bundle'\n");
}

TEST_F(SpotlightAppsTest, invalidUtf8IsReplacedNotDropped)
{
    // The byte 0xff cannot occur in UTF-8, so it has to come out as one U+FFFD.
    const QString tool = fakeTool(QByteArray("/Applications/Bad\xff"
                                             "Name.app\n"));

    EXPECT_EQ(SpotlightApps::find(tool), QStringList {u"/Applications/Bad\uFFFDName.app"_s});
}

TEST_F(SpotlightAppsTest, nothingPrintedGivesNothing)
{
    EXPECT_TRUE(SpotlightApps::find(fakeTool({})).isEmpty());
}

TEST_F(SpotlightAppsTest, aToolThatCannotStartGivesNothing)
{
    EXPECT_TRUE(SpotlightApps::find(mac.path(u"/usr/bin/mdfind"_s)).isEmpty());
    // This file exists but lacks the execute permission, unlike the missing tool above.
    const QString notExecutable = mac.write(u"/tool/plain"_s, "#!/bin/sh\necho /Applications/A.app\n");
    EXPECT_TRUE(SpotlightApps::find(notExecutable).isEmpty());
}

} // namespace
