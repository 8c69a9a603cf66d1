#include "Views/ScrollBarLook.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

// The bar lies over the content: the viewport, and so every row and divider, keeps the whole width
// whether the bar shows or not.
TEST(ScrollBarLook, TheBarLiesOverTheContentInsteadOfTakingAGutter)
{
    QListWidget list;
    list.setFrameShape(QFrame::NoFrame);
    ScrollBarLook::apply(list);
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int fullWidth = list.viewport()->width();

    for (int row = 0; row < 100; ++row)
        list.addItem(QString::number(row));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(list.viewport()->width(), fullWidth);
    EXPECT_EQ(list.viewport()->width(), list.width());
}
