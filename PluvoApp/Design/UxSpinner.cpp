/*
 * Draws a ring of fading spokes and turns it by moving the darkest one a place on at each timer
 * tick. The timer runs only between the show and hide events, so a hidden spinner causes no
 * wake-ups. m_step is the one piece of animation state; it outlives hiding, and the turn resumes
 * where it stopped.
 */
#include "Design/UxSpinner.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Language/Lang.h"

#include <QPainter>
#include <QTimerEvent>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int spokes = 12;
// Twelve steps of 80 ms make one turn in 960 ms.
constexpr int stepMs = 80;
constexpr int miniSide = 10;
constexpr int smallSide = 16;
constexpr int regularSide = 32;
} // namespace Config
} // namespace

UxSpinner::UxSpinner(Size size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A screen reader hears what is going on; a spinner with a more telling task renames itself.
    setAccessibleName(L(u"불러오는 중"_s, u"Loading"_s));
}

QSize UxSpinner::sizeHint() const
{
    switch (m_size) {
    case Size::mini:
        return {Config::miniSide, Config::miniSide};
    case Size::small:
        return {Config::smallSide, Config::smallSide};
    case Size::regular:
        break;
    }
    return {Config::regularSide, Config::regularSide};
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
    // Timers other than ours go to the base class and must not advance the spokes.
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
        // With m_step at 2, spoke 2 has age 0 and alpha 1.0, spoke 1 has age 1, and spoke 3 has
        // age 11 and alpha 0.25.
        color.setAlphaF(1.0 - 0.75 * age / (Config::spokes - 1));
        painter.setPen(QPen(color, qMax(1.5, side / 10), Qt::SolidLine, Qt::RoundCap));
        // The outer end stops short to leave room for the round cap: at side 32 the line ends at
        // 14 and its cap at 15.6, inside the radius of 16.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + side / 16));
        painter.rotate(360.0 / Config::spokes);
    }
}
