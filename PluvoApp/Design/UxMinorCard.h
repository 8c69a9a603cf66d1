#pragma once

#include <QRectF>

class QPainter;

/// The quiet card: a rounded block with a hairline border and no shadow. It adds no padding.
namespace UxMinorCard {

inline constexpr qreal cornerRadius = 4;
inline constexpr qreal borderWidth = 1;

void paint(QPainter &painter, const QRectF &rect);

} // namespace UxMinorCard
