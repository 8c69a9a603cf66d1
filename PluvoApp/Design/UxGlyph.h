#pragma once

#include <QPainterPath>

/// The title mark: a block with two round eyes, a slot across the middle and two feet, drawn in a
/// 96 by 100 design box that is scaled uniformly and centred in the given rectangle. Fill it with
/// the even-odd rule (the path carries it), so that the last four subpaths are holes.
namespace UxGlyph {

QPainterPath path(const QRectF &rect);

} // namespace UxGlyph
