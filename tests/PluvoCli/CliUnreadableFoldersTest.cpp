// An application folder that cannot be listed hides the apps in it: their files are then no proof
// of a removed app, and the list says which folders it could not read.
#include "CliHarness.h"
#include "OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct UnreadableCase {
    const char *name;
    /// Leaves `folder` there but impossible to list for the user running the tests.
    std::function<bool(const QString &folder)> spoil;
};

const QList<UnreadableCase> &unreadableCases()
{
    static const QList<UnreadableCase> cases {
        {"a link that loops",
            [](const QString &folder) {
                return QDir().rename(folder, folder + u".moved"_s) && QFile::link(folder, folder);
            }},
        {"no permission to read",
            [](const QString &folder) { return QFile::setPermissions(folder, QFileDevice::Permissions()); }},
    };
    return cases;
}

} // namespace

// As the user who meets it: root would list a folder whatever its permissions say.
TEST(CliUnreadableFolders, OrphansRefusesAndListSaysWhichFolderItCouldNotRead)
{
    if (OrdinaryUser::ranTheTestAsNobody())
        return;
    for (const UnreadableCase &spoiled : unreadableCases()) {
        SCOPED_TRACE(spoiled.name);
        const CliHarness h;
        const QString applications = h.mac().path(u"/Applications"_s);
        ASSERT_EQ(h.run({u"orphans"_s, u"--json"_s}).exitCode, 0) << "readable, the search runs";
        ASSERT_TRUE(spoiled.spoil(applications));

        const CliRun orphans = h.run({u"orphans"_s, u"--json"_s});
        EXPECT_EQ(orphans.exitCode, 2);
        EXPECT_TRUE(orphans.out.isEmpty()) << orphans.out.toStdString();
        EXPECT_TRUE(orphans.err.contains(u"Can't tell which apps are gone"_s) && orphans.err.contains(applications))
            << orphans.err.toStdString();
        const CliRun removal = h.run({u"orphans"_s, u"--remove"_s, u"--yes"_s, u"com.example.app"_s});
        EXPECT_EQ(removal.exitCode, 2);

        const CliRun listed = h.run({u"list"_s, u"--json"_s});
        EXPECT_EQ(listed.exitCode, 0);
        EXPECT_EQ(listed.json()[u"unreadable"_s].toArray(), QJsonArray {applications});
        const CliRun shown = h.run({u"list"_s});
        EXPECT_TRUE(shown.err.contains(u"could not be read"_s) && shown.err.contains(applications))
            << shown.err.toStdString();

        QFile::setPermissions(applications, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(CliUnreadableFolders, AMissingFolderIsNoUnreadableOne)
{
    const CliHarness h;
    ASSERT_FALSE(QFileInfo::exists(h.mac().path(u"/Applications/Utilities"_s)));
    const CliRun listed = h.run({u"list"_s, u"--json"_s});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.json()[u"unreadable"_s].toArray(), QJsonArray());
    EXPECT_EQ(h.run({u"orphans"_s}).exitCode, 0);
}
