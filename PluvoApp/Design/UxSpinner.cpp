#include "Design/UxSpinner.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"

#include <QPainter>
#include <QTimerEvent>

namespace {
namespace Config {
constexpr int spokes = 12;
constexpr int stepMs = 80;
constexpr int smallSide = 16;
constexpr int regularSide = 32;
} // namespace Config
} // namespace

UxSpinner::UxSpinner(Size size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UxSpinner::sizeHint() const
{
    const int side = m_size == Size::small ? Config::smallSide : Config::regularSide;
    return {side, side};
}

bool UxSpinner::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void UxSpinner::showEvent(QShowEvent *event)
{
    m_timer.start(Config::stepMs, this);
    QWidget::showEvent(event);
}

void UxSpinner::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void UxSpinner::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % Config::spokes;
    update();
}

void UxSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    QColor color = uxMuted().color();
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    for (int spoke = 0; spoke < Config::spokes; ++spoke) {
        // The newest spoke is the darkest; the others fade behind it.
        const int age = (m_step - spoke + Config::spokes) % Config::spokes;
        color.setAlphaF(1.0 - 0.75 * age / (Config::spokes - 1));
        painter.setPen(QPen(color, qMax(1.5, side / 10), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + side / 16));
        painter.rotate(360.0 / Config::spokes);
    }
}
