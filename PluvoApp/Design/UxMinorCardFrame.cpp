/*
 * Fills its rectangle with the minor card and asks for a repaint when the appearance changes,
 * because the card looks its colours up at each paint.
 */
#include "Design/UxMinorCardFrame.h"

#include "Design/UxAppearance.h"
#include "Design/UxMinorCard.h"

#include <QPainter>

UxMinorCardFrame::UxMinorCardFrame(QWidget *parent)
    : QWidget(parent)
{ }

bool UxMinorCardFrame::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void UxMinorCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal half = UxMinorCard::borderWidth / 2;
    UxMinorCard::paint(painter, QRectF(rect()).adjusted(half, half, -half, -half));
}
