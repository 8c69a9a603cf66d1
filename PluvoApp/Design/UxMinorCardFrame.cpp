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
    // The card keeps its stroke inside the rectangle itself: an inset here as well would put the
    // hairline across two half-lit pixels.
    QPainter painter(this);
    UxMinorCard::paint(painter, QRectF(rect()));
}
