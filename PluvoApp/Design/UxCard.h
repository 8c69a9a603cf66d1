#pragma once

#include <QRectF>

class QPainter;

/// The main card: a rounded block with a strong border and a hard shadow offset down and to the right.
/// It adds no padding; the shadow lies outside `rect`, `shadowOffset` to the right and below.
namespace UxCard {

inline constexpr qreal cornerRadius = 4;
inline constexpr qreal borderWidth = 1.5;
inline constexpr qreal shadowOffset = 6;

/// The shadow, then the card over it.
void paint(QPainter &painter, const QRectF &rect);
/// The hard shadow of a card at `rect` alone.
void paintShadow(QPainter &painter, const QRectF &rect);
/// The card without its shadow.
void paintBody(QPainter &painter, const QRectF &rect);

} // namespace UxCard
