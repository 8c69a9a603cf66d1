#include "Design/UxCardFrame.h"

#include "Design/UxAppearance.h"
#include "Design/UxCard.h"

#include <QPainter>

UxCardFrame::UxCardFrame(QWidget *parent)
    : QWidget(parent)
{
    const int shadow = qCeil(UxCard::shadowOffset);
    setContentsMargins(0, 0, shadow, shadow);
}

QRectF UxCardFrame::cardRect() const
{
    // Half the border lies outside the card's edge; keep it inside the widget.
    const qreal half = UxCard::borderWidth / 2;
    return QRectF(rect()).adjusted(half, half, -half - UxCard::shadowOffset, -half - UxCard::shadowOffset);
}

bool UxCardFrame::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void UxCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    UxCard::paint(painter, cardRect());
}
