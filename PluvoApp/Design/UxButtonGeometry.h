#pragma once

#include <QFont>

/// The geometry every button style shares: the bold body font, the padding and the corner radius.
namespace UxButtonGeometry {

inline constexpr int horizontalPadding = 24;
inline constexpr int verticalPadding = 11;
inline constexpr qreal cornerRadius = 8;

const QFont &font();

} // namespace UxButtonGeometry
