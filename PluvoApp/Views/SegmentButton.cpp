/*
 * Draws a checkable button as one segment of a picker, replacing the push button's own painting
 * entirely. The checked state decides whether the raised box appears and which text colour is
 * used. Exclusivity is not set here, so whoever owns the segments must group them.
 */
#include "Views/SegmentButton.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"
#include "Design/UxFont.h"
#include "Views/FocusRing.h"

#include <QPainter>

namespace {
namespace Config {
constexpr qreal radius = 5;
constexpr int paddingX = 10;
} // namespace Config
} // namespace

SegmentButton::SegmentButton(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFont(uxFont(UxTextStyle::callout, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SegmentButton::sizeHint() const
{
    // Here height is the class constant 26, which hides QWidget::height(). A label 40 pixels wide
    // asks for 60.
    return {fontMetrics().horizontalAdvance(text()) + 2 * Config::paddingX, height};
}

QSize SegmentButton::minimumSizeHint() const
{
    return sizeHint();
}

bool SegmentButton::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QPushButton::event(event);
}

void SegmentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (isChecked()) {
        // On the dark track a hairline border would leave the chosen segment hard to see.
        painter.setPen(QPen((UxAppearance::isDark() ? uxMuted() : uxLine()).color(), 1));
        painter.setBrush(uxCard().color());
        // The half-pixel inset centres the one-pixel border on whole pixels, keeping its straight
        // edges sharp.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Config::radius, Config::radius);
    }
    painter.setPen(isChecked() ? uxInk().color() : uxBody().color());
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, int(box.width())));
    if (UxFocusRing::shows(this))
        FocusRing::paint(painter, rect());
}
