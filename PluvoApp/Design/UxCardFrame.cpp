#include "Design/UxCardFrame.h"

#include "Design/UxAppearance.h"
#include "Design/UxCard.h"

#include <QEvent>
#include <QPainter>

UxCardFrame::UxCardFrame(QWidget *parent, Shadow shadow)
    : QWidget(parent)
    , m_shadow(shadow)
{
    if (m_shadow == Shadow::inside) {
        const int offset = qCeil(UxCard::shadowOffset);
        setContentsMargins(0, 0, offset, offset);
    } else if (parent) {
        parent->installEventFilter(this);
    }
}

QRectF UxCardFrame::cardRect() const
{
    // Half the border lies outside the card's edge; keep it inside the widget.
    const qreal half = UxCard::borderWidth / 2;
    const qreal shadow = m_shadow == Shadow::inside ? UxCard::shadowOffset : 0;
    return QRectF(rect()).adjusted(half, half, -half - shadow, -half - shadow);
}

bool UxCardFrame::event(QEvent *event)
{
    if (UxAppearance::isChange(event)) {
        update();
        if (m_shadow == Shadow::onParent)
            updateShadowOnParent();
    }
    if (m_shadow == Shadow::onParent) {
        switch (event->type()) {
        case QEvent::ParentAboutToChange:
            if (parentWidget())
                parentWidget()->removeEventFilter(this);
            break;
        case QEvent::ParentChange:
            if (parentWidget())
                parentWidget()->installEventFilter(this);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            updateShadowOnParent();
            break;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void UxCardFrame::updateShadowOnParent()
{
    // The parent repaints its whole area: the old and the new place of the shadow both need it.
    if (parentWidget())
        parentWidget()->update();
}

bool UxCardFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The parent's paint event comes before the card paints itself, so the shadow lies under the card.
    if (watched == parentWidget() && event->type() == QEvent::Paint && isVisible()) {
        QPainter painter(parentWidget());
        UxCard::paintShadow(painter, cardRect().translated(pos()));
    }
    return QWidget::eventFilter(watched, event);
}

void UxCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_shadow == Shadow::inside)
        UxCard::paint(painter, cardRect());
    else
        UxCard::paintBody(painter, cardRect());
}
