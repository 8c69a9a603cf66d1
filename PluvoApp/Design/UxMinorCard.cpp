#include "Design/UxMinorCard.h"

#include "Design/UxColor.h"

#include <QPainter>

namespace UxMinorCard {

void paint(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(uxCard().color());
    painter.setPen(QPen(uxLine().color(), borderWidth));
    // The stroke lies inside the rectangle: centred on its edge, half of it would be clipped.
    const qreal inset = borderWidth / 2;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace UxMinorCard
