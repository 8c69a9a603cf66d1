/*
 * Draws a rounded tile with a smaller mark in its middle, straight onto a painter or into a
 * transparent pixmap through the same painting code.
 */
#include "Views/NeutralAppGlyph.h"

#include "Design/UxColor.h"

#include <QPainter>

namespace NeutralAppGlyph {

void paint(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Proportions follow the width alone: at 100 wide the corner radius is 22 and the inset 30,
    // leaving a mark 40 wide.
    const qreal radius = rect.width() * 0.22;
    painter.setPen(QPen(uxLine().color(), 1));
    painter.setBrush(uxCard().color());
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const qreal inset = rect.width() * 0.3;
    const QRectF mark = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uxLine().color());
    painter.drawRoundedRect(mark, radius / 2, radius / 2);
    painter.restore();
}

QPixmap pixmap(const QSize &size, qreal devicePixelRatio)
{
    QPixmap result(size * devicePixelRatio);
    // Set before painting, so `paint` works in logical units: size 32 at ratio 2 has 64 pixels a
    // side, yet is drawn as 32.
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}

} // namespace NeutralAppGlyph
