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
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    painter.restore();
}

} // namespace UxMinorCard
