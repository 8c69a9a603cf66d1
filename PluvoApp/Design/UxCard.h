#pragma once

#include <QRectF>

class QPainter;

/// The main card: a rounded block with a strong border and a hard shadow offset down and to the right.
/// It adds no padding; the shadow lies outside `rect`, `shadowOffset` to the right and below.
namespace UxCard {

inline constexpr qreal cornerRadius = 4;
inline constexpr qreal borderWidth = 1.5;
inline constexpr qreal shadowOffset = 6;

void paint(QPainter &painter, const QRectF &rect);

} // namespace UxCard
