#pragma once

#include <QtGlobal>

class QPainter;
class QRectF;
class QWidget;

/// The one mark of keyboard focus on every control, in both appearances: a 2 px accent outline
/// inside the control's own rectangle. It shows only for focus the keyboard gave, as the platform
/// does: a click, or a screen placing its own focus, leaves none.
namespace UxFocusRing {

inline constexpr qreal lineWidth = 2;
/// The room a control with a fill leaves between the ring and the fill, so that the ring reads
/// against an accent fill as well as against the window.
inline constexpr qreal gap = 1;

/// Whether `widget` shows its focus: it has it, and its window's focus last moved by keyboard.
bool shows(const QWidget *widget);
void paint(QPainter &painter, const QRectF &around, qreal radius);

} // namespace UxFocusRing
