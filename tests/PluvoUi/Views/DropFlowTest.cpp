/*
 * Follows a drop on the app list from the drag events to the model's picks, the rows and the
 * notice in the bottom bar. dropOnList() sends the events itself, so no pointer or other program
 * takes part. Each test first waits until the window has loaded and then polls for the outcome,
 * which can come after the drop has returned. The outcomes covered are a bundle that is added and
 * picked, items refused with a notice, and a plain file that is passed over in silence.
 */
#include "CoroTest.h"
#include "Design/UxColor.h"
#include "Design/UxLabel.h"
#include "Printers.h"
#include "Views/AppListView.h"
#include "Views/BottomBar.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drops files on the list pane as the file manager does.
void dropOnList(WindowHarness &window, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    // The events hold only a pointer to this object. sendEvent() returns after the event has been
    // handled, so a local object lives long enough for both of them.
    QMimeData mime;
    mime.setUrls(urls);
    AppListView &list = window.list();
    const QPointF at = list.rect().center();
    // A drag enters a widget before it drops there, and the widget decides on entry whether it
    // takes the files, so the drop is not sent alone.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&list, &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&list, &drop);
}

TEST(DropFlow, ABundleFromOutsideTheListedFoldersIsAddedAndPicked)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    // Written after the list has loaded and outside the Applications folders, so the app can get
    // into the list only through the drop.
    window.mac().app(u"/Users/Shared/Downloads/Delta.app"_s).id(u"com.example.delta"_s).write();
    const QString delta = window.mac().path(u"/Users/Shared/Downloads/Delta.app"_s);

    dropOnList(window, {delta});
    ASSERT_TRUE(spinUntil([&] { return window.model().selected().contains(delta); }));
    EXPECT_TRUE(window.shownApps().contains(u"Delta"_s));
    EXPECT_EQ(window.model().focused(), delta);
    EXPECT_FALSE(window.view().notice());
    EXPECT_EQ(window.view().bottomBar()->summary()->color(), uxInk());
}

TEST(DropFlow, ABundleOfTheSystemShowsTheNoticeForAWhileAndOtherFilesShowNothing)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString text = window.mac().file(u"/Users/Shared/notes.txt"_s, 10);
    dropOnList(window, {text});
    // There is no event to wait for when nothing should happen, so a notice gets 100 ms to show up
    // wrongly.
    QTest::qWait(100);
    EXPECT_FALSE(window.view().notice());
    EXPECT_EQ(window.view().bottomBar()->summary()->text(), u"Pick the apps to remove"_s);

    window.mac().app(u"/System/Applications/Chess.app"_s).id(u"com.apple.Chess"_s).write();
    dropOnList(window, {window.mac().path(u"/System/Applications/Chess.app"_s)});
    const QString message = u"Apps that are part of macOS can't be removed"_s;
    ASSERT_TRUE(spinUntil([&] { return window.view().notice() == message; }));
    // The reference is used again once the notice has gone, so the bar has to change this label in
    // place and not replace it.
    const UxLabel &summary = *window.view().bottomBar()->summary();
    EXPECT_EQ(summary.text(), message);
    EXPECT_EQ(summary.color(), uxDanger());
    EXPECT_TRUE(window.model().selected().isEmpty());

    // The notice goes by itself after noticeMs; the 2000 ms on top leave room for a slow machine.
    ASSERT_TRUE(spinUntil([&] { return !window.view().notice(); }, MainView::noticeMs + 2000));
    EXPECT_EQ(summary.text(), u"Pick the apps to remove"_s);
    EXPECT_EQ(summary.color(), uxInk());
}

// A link in the Trash to a listed app is no bundle in the Trash: dropped, it stands for nothing.
TEST(DropFlow, ALinkInTheTrashToALiveAppIsNotTaken)
{
    WindowHarness window;
    ASSERT_TRUE(window.waitUntilReady());
    const QString files = window.trash().trashFolder() + u"/files"_s;
    ASSERT_TRUE(QDir().mkpath(files));
    const QString link = files + u"/Alpha.app"_s;
    ASSERT_TRUE(QFile::link(window.bundle(u"Alpha"_s), link));
    // Counted before the drop, because a row added for the link could look just like the row of
    // the app it points to.
    const qsizetype listed = window.model().rows().size();

    dropOnList(window, {link});
    // Waits for any notice and compares the text afterwards, so a wrong message fails with its
    // wording and not as a timeout.
    ASSERT_TRUE(spinUntil([&] { return window.view().notice().has_value(); }));
    EXPECT_EQ(window.view().notice(), u"This item can't be removed"_s);
    EXPECT_TRUE(window.model().selected().isEmpty());
    EXPECT_EQ(window.model().rows().size(), listed) << "no row added for the link";
}

} // namespace
