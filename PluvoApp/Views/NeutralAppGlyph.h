#pragma once

#include <QPixmap>
#include <QRectF>

class QPainter;

/// The icon drawn for an app whose bundle has none (or while its icon is being read): a quiet
/// rounded tile in the line colours.
namespace NeutralAppGlyph {

void paint(QPainter &painter, const QRectF &rect);
/// The glyph as a pixmap, for effects that work on pixels.
QPixmap pixmap(const QSize &size, qreal devicePixelRatio);

} // namespace NeutralAppGlyph
