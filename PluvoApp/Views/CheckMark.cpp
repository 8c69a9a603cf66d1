/*
 * Draws a square of fixed size in the middle of the given rectangle, filled with a tick when
 * checked and outlined when not. Painter state is saved and restored, so callers such as a row
 * painter keep their own pen, brush and opacity.
 */
#include "Views/CheckMark.h"

#include "Design/UxColor.h"

#include <QPainter>
#include <QPainterPath>

namespace CheckMark {

namespace {
namespace Config {
constexpr qreal radius = 4;
constexpr qreal disabledOpacity = 0.4;
constexpr qreal tickWidth = 1.8;
} // namespace Config
} // namespace

void paint(QPainter &painter, const QRectF &rect, bool checked, bool enabled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(enabled ? 1.0 : Config::disabledOpacity);
    const QRectF box(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    // Half a unit in on each side puts the one-wide outline on whole pixels: a box from 12 to 28
    // is stroked along 12.5 and 27.5.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(uxPrimaryButtonBg().color());
        painter.drawRoundedRect(inner, Config::radius, Config::radius);
        QPainterPath tick;
        // The points are fractions of the side, so at 16 the tick runs from (4.16, 8.32) down to
        // (7.04, 11.2) and up to (12.16, 5.12).
        tick.moveTo(box.left() + side * 0.26, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.44, box.top() + side * 0.70);
        tick.lineTo(box.left() + side * 0.76, box.top() + side * 0.32);
        painter.setPen(
            QPen(uxPrimaryButtonFg().color(), Config::tickWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(uxMuted().color(), 1));
        painter.setBrush(uxCard().color());
        painter.drawRoundedRect(inner, Config::radius, Config::radius);
    }
    painter.restore();
}

} // namespace CheckMark
