#include "CoroTest.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "Views/OrphansView.h"
#include "WindowHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// An app in a folder that cannot be listed is unknown, not gone: its files are offered as nobody's
// only while that folder can be read.
TEST(UnreadableFolders, TheOrphansViewSaysItCannotTellAndListsNothing)
{
    const struct {
        const char *name;
        bool needsOrdinaryUser;
    } cases[] = {{"a link that loops", false}, {"no permission to read", true}};
    for (const auto &[name, needsOrdinaryUser] : cases) {
        SCOPED_TRACE(name);
        // Permission bits stop no reading by root.
        if (needsOrdinaryUser && ::geteuid() == 0)
            continue;
        WindowHarness window;
        window.mac().app(u"~/Applications/Delta.app"_s).id(u"com.example.delta"_s).name(u"Delta"_s).write();
        window.mac().userFolder(u"Caches"_s, u"com.example.delta"_s, 8192, 1);
        const QString applications = window.mac().home() + u"/Applications"_s;
        ASSERT_TRUE(window.waitUntilReady());
        if (needsOrdinaryUser) {
            ASSERT_TRUE(QFile::setPermissions(applications, QFileDevice::Permissions()));
        } else {
            ASSERT_TRUE(QDir().rename(applications, applications + u".moved"_s));
            ASSERT_TRUE(QFile::link(applications, applications));
        }
        window.model().load();
        ASSERT_TRUE(window.waitUntilReady());
        ASSERT_EQ(window.model().unreadableFolders(), QStringList {applications});

        window.view().showOrphans();
        OrphansView &orphans = *window.view().orphansView();
        EXPECT_EQ(window.view().currentPage(), &orphans);
        EXPECT_FALSE(orphans.isSearching());
        EXPECT_TRUE(orphans.groups().isEmpty());
        EXPECT_TRUE(orphans.pathLines().isEmpty());
        const UxLabel &said = *orphans.emptyLabel();
        EXPECT_TRUE(said.isVisibleTo(&orphans));
        EXPECT_TRUE(said.text().startsWith(u"Can't tell which apps are gone"_s)) << said.text().toStdString();
        EXPECT_TRUE(said.text().contains(applications));
        EXPECT_EQ(said.color(), uxDanger());

        QFile::setPermissions(applications, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
