/*
 * Fixes the thickness at one pixel and leaves the length to the layout; the colour is asked for at
 * each paint, so update() suffices when the appearance changes.
 */
#include "Views/Hairline.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"

#include <QPainter>

Hairline::Hairline(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
}

bool Hairline::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), uxLine().color());
}
