/*
 * A check box that draws its own mark and focus ring in place of the style's, and repaints when
 * the appearance changes.
 */
#include "Views/PathCheckBox.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Views/CheckMark.h"

#include <QPainter>

PathCheckBox::PathCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize PathCheckBox::sizeHint() const
{
    const int side = int(CheckMark::side) + 2;
    return {side, side};
}

QSize PathCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

bool PathCheckBox::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QCheckBox::event(event);
}

// The whole widget takes the click, as the mark is not drawn where the style would place its
// indicator.
bool PathCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void PathCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CheckMark::paint(painter, rect(), isChecked(), isEnabled());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(uxAccent().color(), 1));
        // The half-unit inset keeps the one-unit outline inside the widget, where it is not
        // clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
}
