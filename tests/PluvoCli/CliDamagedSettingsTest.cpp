#include "CliHarness.h"
#include "ConfigHome.h"
#include "OrdinaryUser.h"
#include "TrashSandbox.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One way a settings list can be unusable: how to put it in place, and the words that say why.
struct Damage {
    const char *name;
    std::function<void(const QString &file, const QString &scratch)> make;
    QString why;
};

const QByteArray protectsExample = R"({"format": 1, "bundleIDs": ["com.example.app"]})";

QList<Damage> damages()
{
    return {
        {"malformed", [](const QString &file, const QString &) { writeBytes(file, R"({"format": 1, "bundleIDs": [)"); },
            u"damaged"_s},
        {"not UTF-8",
            [](const QString &file, const QString &) {
                writeBytes(file, "{\"format\": 1, \"bundleIDs\": [\"com.example.app\", \"caf\xe9\"]}");
            },
            u"not UTF-8"_s},
        {"too large",
            [](const QString &file, const QString &) {
                writeBytes(file, protectsExample + QByteArray(2 * 1024 * 1024, ' '));
            },
            u"larger than"_s},
        {"a FIFO", [](const QString &file, const QString &) { ::mkfifo(QFile::encodeName(file).constData(), 0600); },
            u"not a regular file"_s},
        {"a link",
            [](const QString &file, const QString &scratch) {
                writeBytes(scratch + u"/elsewhere.json"_s, protectsExample);
                QFile::link(scratch + u"/elsewhere.json"_s, file);
            },
            u"is a link"_s},
        {"unreadable",
            [](const QString &file, const QString &) {
                writeBytes(file, protectsExample);
                ::chmod(QFile::encodeName(file).constData(), 0);
            },
            u"cannot be read"_s},
    };
}

} // namespace

TEST(CliDamagedSettings, AProtectedListThatCannotBeReadStopsEveryRemovalAndIsNeverOverwritten)
{
    // As the user who meets it: root reads a file whatever its mode.
    if (OrdinaryUser::ranTheTestAsNobody())
        return;
    for (const Damage &damage : damages()) {
        SCOPED_TRACE(damage.name);
        const CliHarness h;
        const ConfigHome config(h.tempPath() + u"/config"_s);
        TrashSandbox trash(h.tempPath() + u"/trash"_s);
        h.mac().userFolder(u"Caches"_s, u"com.gone.editor"_s, 4096);
        const QString file = config.protectedFile();
        QDir().mkpath(QFileInfo(file).path());
        damage.make(file, h.tempPath());
        struct stat made {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &made), 0);
        const auto before = TreeSnapshot::take(h.mac().root());

        for (const QStringList &command : {QStringList {u"remove"_s, u"--yes"_s, u"Example"_s},
                 QStringList {u"remove"_s, u"--yes"_s, u"--json"_s, u"Other"_s},
                 QStringList {u"orphans"_s, u"--remove"_s, u"--yes"_s, u"com.gone.editor"_s}}) {
            SCOPED_TRACE(command.join(u' ').toStdString());
            const CliRun run = h.run(command);
            EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(u"nothing moved"_s) && run.err.contains(file) && run.err.contains(damage.why))
                << run.err.toStdString();
        }
        EXPECT_EQ(TreeSnapshot::take(h.mac().root()), before);
        EXPECT_TRUE(trash.trashed().isEmpty());

        const CliRun shown = h.run({u"protected"_s});
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_TRUE(shown.err.contains(file) && shown.err.contains(damage.why)) << shown.err.toStdString();
        for (const QString &change : {u"protect"_s, u"unprotect"_s}) {
            const CliRun refused = h.run({change, u"Other"_s});
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.contains(damage.why)) << refused.err.toStdString();
        }
        struct stat after {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, made.st_ino) << "the file in place is the one that was there";
        EXPECT_EQ(after.st_mtim.tv_nsec, made.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_size, made.st_size);
    }
}
