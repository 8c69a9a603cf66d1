/*
 * Damages the list of protected apps or the list of excluded paths and checks that the tool then
 * refuses to remove anything. Every kind of damage gets a fresh sample Mac, settings folder and
 * sandboxed Trash. The removing commands run first, then the ones that show or change the list.
 * Each must fail with the reason, and at the end the tree, the Trash and the damaged file must be
 * as they were.
 */
#include "CliHarness.h"
#include "ConfigHome.h"
#include "OrdinaryUser.h"
#include "SettingsDamage.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The undamaged contents that each kind of damage starts from. This list names only Example, yet
// removing Other must be stopped as well.
const QByteArray protectsExample = R"({"format": 1, "bundleIDs": ["com.example.app"]})";
const QByteArray excludesACache = R"({"format": 1, "paths": ["/Users/someone/Library/Caches/com.example.app"]})";

} // namespace

TEST(CliDamagedSettings, ASettingsListThatCannotBeReadStopsEveryRemovalAndIsNeverOverwritten)
{
    // As the user who meets it: root reads a file whatever its mode.
    if (OrdinaryUser::ranTheTestAsNobody())
        return;
    // One row per list: a label for traces, the member function that gives the file's path, the
    // intact contents, the command that shows the list and the two that change it.
    const struct {
        const char *name;
        QString (ConfigHome::*file)() const;
        QByteArray whole;
        QString show;
        QStringList changes;
    } lists[] = {
        {"protected", &ConfigHome::protectedFile, protectsExample, u"protected"_s, {u"protect"_s, u"unprotect"_s}},
        {"excluded", &ConfigHome::excludedFile, excludesACache, u"excluded"_s, {u"exclude"_s, u"include"_s}},
    };
    for (const auto &list : lists) {
        for (const SettingsDamage &damage : SettingsDamage::all(list.whole)) {
            SCOPED_TRACE(std::string(list.name) + ", " + damage.name);
            const CliHarness h;
            const ConfigHome config(h.tempPath() + u"/config"_s);
            TrashSandbox trash(h.tempPath() + u"/trash"_s);
            // A cache whose app is not installed, so that the orphans command has something it
            // could move.
            h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 4096);
            const QString file = (config.*list.file)();
            QDir().mkpath(QFileInfo(file).path());
            damage.make(file, h.tempPath());
            struct stat made {
            };
            // Uses lstat, so if the damage left a symbolic link, the link itself is recorded and
            // not its target.
            ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &made), 0);
            const auto before = TreeSnapshot::take(h.mac().root());

            // Covers each command that moves files: remove in words and in JSON, reset, and
            // orphans. All of them pass --yes, so a missing confirmation cannot be what stops
            // them.
            for (const QStringList &command : {QStringList {u"remove"_s, u"--yes"_s, u"Example"_s},
                     QStringList {u"remove"_s, u"--yes"_s, u"--json"_s, u"Other"_s},
                     QStringList {u"reset"_s, u"--yes"_s, u"Example"_s},
                     QStringList {u"orphans"_s, u"--remove"_s, u"--yes"_s, u"com.gone.editor"_s}}) {
                SCOPED_TRACE(command.join(u' ').toStdString());
                const CliRun run = h.run(command);
                EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
                EXPECT_TRUE(
                    run.err.contains(u"nothing moved"_s) && run.err.contains(file) && run.err.contains(damage.why))
                    << run.err.toStdString();
            }
            EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
            EXPECT_TRUE(trash.trashed().isEmpty());

            const CliRun shown = h.run({list.show});
            EXPECT_EQ(shown.exitCode, 1);
            EXPECT_TRUE(shown.err.contains(file) && shown.err.contains(damage.why)) << shown.err.toStdString();
            for (const QString &change : list.changes) {
                // The names ending in "clude", exclude and include, take a path. The other two,
                // protect and unprotect, take an app.
                const CliRun refused = h.run({change, change.endsWith(u"clude"_s) ? h.exampleCache : u"Other"_s});
                EXPECT_EQ(refused.exitCode, 1) << change.toStdString();
                EXPECT_TRUE(refused.err.contains(damage.why)) << refused.err.toStdString();
            }
            struct stat after {
            };
            ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
            // Replacing the file by renaming a new one over it would change the inode. Writing
            // into it would show in the modification time or the size.
            EXPECT_EQ(after.st_ino, made.st_ino) << "the file in place is the one that was there";
            EXPECT_EQ(after.st_mtim.tv_nsec, made.st_mtim.tv_nsec);
            EXPECT_EQ(after.st_size, made.st_size);
        }
    }
}
