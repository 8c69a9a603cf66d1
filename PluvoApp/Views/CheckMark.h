#pragma once

#include <QRectF>

class QPainter;

/// The checkbox square of the list rows and the path lines, drawn with the colour tokens so it
/// follows the appearance like everything else in the window.
namespace CheckMark {

inline constexpr qreal side = 16;

/// Draws the box centred in `rect`; a disabled box is drawn at the disabled opacity.
void paint(QPainter &painter, const QRectF &rect, bool checked, bool enabled);

} // namespace CheckMark
