/*
 * Paints its text itself instead of leaving it to QLabel, cutting out the middle when the width is
 * too small; the colour is asked for at each paint, so a change of appearance needs only update().
 */
#include "Views/ElidedLabel.h"

#include "Design/UxAppearance.h"

#include <QPainter>
#include <QtMath>

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const UxColor &color, QWidget *parent)
    : QLabel(text, parent)
    , m_color(color)
{
    setFont(font);
    setToolTip(text);
    // Maximum lets a layout shrink the label but not stretch it past its size hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const
{
    // A little room over the advance: the metrics elide a text whose advance equals the width.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(text())) + 2, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for three ellipsis characters.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) * 3, fontMetrics().height()};
}

bool ElidedLabel::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.color());
    painter.setFont(font());
    painter.drawText(
        rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
}
