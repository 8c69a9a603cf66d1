/*
 * Starts the built program from a sample bundle on an installer volume under a temporary root and
 * checks how it installs itself. The fixture copies the program's bytes into that bundle and puts
 * a shell script in place of the system opener. `launch` runs the bundle as a child process, and
 * the script leaves its arguments in a file that `opened` reads back. The tests then compare this
 * record, the installed executable and the trash with what is expected, so `launch` has to come
 * before they look.
 */
#include "SampleApp.h"
#include "SampleFiles.h"
#include "TrashSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for "/usr/bin/open": records its arguments, one a line, and succeeds.
const QByteArray fakeOpen = R"(#!/bin/sh
for argument in "$@"; do printf '%s\n' "$argument"; done > "$(dirname "$0")/opened"
)";

// The built program, laid out as a bundle on an installer volume and launched from there.
class SelfInstallLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile program(QStringLiteral(PLUVO_APP_PATH));
        ASSERT_TRUE(program.open(QIODevice::ReadOnly));
        m_program = program.readAll();
        root = m_dir.filePath(u"mac"_s);
        home = m_dir.filePath(u"home"_s);
        QDir().mkpath(home);
        // The process id in the bundle ID keeps two test processes that run at the same time from
        // sharing one ID.
        const SampleApp bundle
            = SampleApp(root + u"/Volumes/Trellow Pluvo/Trellow Pluvo.app"_s)
                  .id(u"com.brisolo.trellow.pluvo.launch"_s + QString::number(QCoreApplication::applicationPid()))
                  .executable(m_program);
        bundle.write();
        m_executable = bundle.executablePath();
        SampleFiles::writeFile(root + u"/usr/bin/open"_s, fakeOpen);
        SampleFiles::makeExecutable(root + u"/usr/bin/open"_s);
    }

    struct Launch {
        // Stays -1 when the program crashes or runs past 60 seconds, so a check for status 0 fails
        // in those cases too.
        int status = -1;
        QString errorOutput;
    };

    Launch launch()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"PLUVO_LANG"_s, u"en"_s);
        process.setProcessEnvironment(env);
        process.start(m_executable, {u"--root"_s, root, u"--home"_s, home});
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList opened() const
    {
        // The fake opener writes this file beside itself, so it is missing until the opener has
        // run; a missing file gives an empty list.
        QFile file(root + u"/usr/bin/opened"_s);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    // Takes its path from `m_dir`, so it must stay declared after it.
    TrashSandbox m_trash {m_dir.filePath(u"trash"_s)};
    QString root;
    QString home;
    QByteArray m_program;
    QString m_executable;
};

TEST_F(SelfInstallLaunchTest, installsOverAnOlderCopyRelaunchesItAndQuitsBeforeTheWindow)
{
    const QString installed = SampleApp(root + u"/Applications/Trellow Pluvo.app"_s).write();
    SampleFiles::writeFile(installed + u"/Contents/Resources/old-version"_s, "0.0.1");

    const Launch result = launch();

    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.errorOutput.contains(u"window"_s)) << result.errorOutput.toStdString();
    EXPECT_EQ(opened(), (QStringList {u"-n"_s, installed}));
    EXPECT_EQ(contents(installed + u"/Contents/MacOS/Trellow Pluvo"_s), m_program);
    EXPECT_TRUE(QFileInfo(installed + u"/Contents/MacOS/Trellow Pluvo"_s).isExecutable());
    // The map leads from an item's original path to its place in the trash, which is how the
    // marker file of the replaced copy is found again.
    const QMap<QString, QString> trashed = m_trash.trashed();
    ASSERT_TRUE(trashed.contains(installed));
    EXPECT_EQ(contents(trashed[installed] + u"/Contents/Resources/old-version"_s), "0.0.1");
}

TEST_F(SelfInstallLaunchTest, installsIntoTheHomeApplicationsWithoutASharedOne)
{
    const Launch result = launch();

    const QString installed = home + u"/Applications/Trellow Pluvo.app"_s;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(opened(), (QStringList {u"-n"_s, installed}));
    EXPECT_EQ(contents(installed + u"/Contents/MacOS/Trellow Pluvo"_s), m_program);
    // With no shared folder to begin with, the install must fall back to the home folder without
    // creating the shared one.
    EXPECT_FALSE(QFileInfo::exists(root + u"/Applications"_s));
}

} // namespace
