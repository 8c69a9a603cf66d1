#include "CoroTest.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "OrdinaryUser.h"
#include "Views/OrphansView.h"
#include "WindowHarness.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// An app in a folder that cannot be listed is unknown, not gone: its files are offered as nobody's
// only while that folder can be read.
TEST(UnreadableFolders, TheOrphansViewSaysItCannotTellAndListsNothing)
{
    // As the user who meets it: root would list a folder whatever its permissions say.
    if (OrdinaryUser::ranTheTestAsNobody())
        return;
    for (const bool byPermission : {false, true}) {
        SCOPED_TRACE(byPermission ? "no permission to read" : "a link that loops");
        WindowHarness window;
        window.mac().app(u"~/Applications/Delta.app"_s).id(u"com.example.delta"_s).name(u"Delta"_s).write();
        window.mac().userFolder(u"Caches"_s, u"com.example.delta"_s, 8192, 1);
        const QString applications = window.mac().home() + u"/Applications"_s;
        ASSERT_TRUE(window.waitUntilReady());
        if (byPermission) {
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
