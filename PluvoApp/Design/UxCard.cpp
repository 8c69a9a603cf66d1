/*
 * Paints a card as two rounded rectangles of equal size, the shifted shadow first and the body
 * over it. Both steps restore the painter, so the caller's pen and brush survive.
 */
#include "Design/UxCard.h"

#include "Design/UxColor.h"

#include <QPainter>

namespace UxCard {

void paint(QPainter &painter, const QRectF &rect)
{
    paintShadow(painter, rect);
    paintBody(painter, rect);
}

void paintShadow(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uxShadow().color());
    painter.drawRoundedRect(rect.translated(shadowOffset, shadowOffset), cornerRadius, cornerRadius);
    painter.restore();
}

void paintBody(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(uxCard().color());
    // The pen straddles the edge: 0.75 of its width falls outside `rect`.
    painter.setPen(QPen(uxCardBorder().color(), borderWidth));
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace UxCard
