/*
 * Builds the mark as one path in design units, mapped into the target rectangle by place().
 */
#include "Design/UxGlyph.h"

namespace UxGlyph {

namespace Config {
constexpr qreal width = 96;
constexpr qreal height = 100;
} // namespace Config

QPainterPath path(const QRectF &rect)
{
    // The tighter side sets the scale: a 48 by 100 rectangle gives 0.5, and y0 moves down 25 to
    // centre the mark.
    const qreal s = qMin(rect.width() / Config::width, rect.height() / Config::height);
    const qreal x0 = rect.left() + (rect.width() - Config::width * s) / 2;
    const qreal y0 = rect.top() + (rect.height() - Config::height * s) / 2;
    const auto place = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(x0 + s * x, y0 + s * y, s * w, s * h); };

    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(place(0, 0, 96, 100));
    // Reaches the bottom edge, leaving two feet 28 wide.
    path.addRect(place(28, 74, 40, 26));
    path.addRect(place(28, 28, 40, 20));
    path.addEllipse(place(27.5, 7.5, 13, 13));
    path.addEllipse(place(55.5, 7.5, 13, 13));
    return path;
}

} // namespace UxGlyph
