/*
 * Shows first, then activates, then waits, since activation arrives through events.
 */
#include "ActiveWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

bool showActive(QWidget &widget)
{
    widget.show();
    QApplication::setActiveWindow(&widget);
    return QTest::qWaitForWindowActive(&widget);
}
