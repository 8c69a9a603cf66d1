/*
 * Outlines a widget in the accent colour, either drawn by a caller through paint() or as an
 * overlay child that follows its target's focus and resize events through an event filter.
 */
#include "Views/FocusRing.h"

#include "Design/UxColor.h"

#include <QEvent>
#include <QPainter>

namespace {
namespace Config {
constexpr qreal radius = 4;
} // namespace Config
} // namespace

FocusRing::FocusRing(QWidget *target)
    : QWidget(target)
    , m_target(target)
{
    // The ring covers the whole target, so clicks must pass through to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
}

FocusRing *FocusRing::attach(QWidget *target)
{
    return new FocusRing(target);
}

void FocusRing::paint(QPainter &painter, const QRect &around)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(uxAccent().color(), lineWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = lineWidth / 2;
    // The pen straddles the path: moving it in by half of the 2 wide line keeps the stroke inside
    // `around`.
    painter.drawRoundedRect(QRectF(around).adjusted(inset, inset, -inset, -inset), Config::radius, Config::radius);
    painter.restore();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
            setGeometry(m_target->rect());
            // Above children added to the target since the ring was made.
            raise();
            show();
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(m_target->rect());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect());
}
