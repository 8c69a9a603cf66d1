#include "Design/UxFocusRing.h"

#include "Design/UxColor.h"

#include <QPainter>
#include <QWidget>

namespace UxFocusRing {

bool shows(const QWidget *widget)
{
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QPainter &painter, const QRectF &around, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(uxAccent().color(), lineWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = lineWidth / 2;
    painter.drawRoundedRect(around.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace UxFocusRing
