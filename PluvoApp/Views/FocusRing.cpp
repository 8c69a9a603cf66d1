/*
 * Overlays a target widget with a transparent child that follows the target's focus and size
 * through an event filter. `UxFocusRing::shows()` is asked twice, when focus arrives and again at
 * each paint.
 */
#include "Views/FocusRing.h"

#include "Design/UxFocusRing.h"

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
    // The ring covers the whole target, so without this it would take the clicks meant for what
    // lies beneath.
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
    UxFocusRing::paint(painter, around, Config::radius);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
            setGeometry(m_target->rect());
            // Children added to the target since the ring was made would otherwise cover it.
            raise();
            setVisible(UxFocusRing::shows(m_target));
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
    // A click since the focus came takes the ring away, though the focus stays.
    if (!UxFocusRing::shows(m_target))
        return;
    QPainter painter(this);
    paint(painter, rect());
}
