/*
 * Draws an arc that a timer turns: show and hide events start and stop the timer, each tick
 * advances the angle and asks for a repaint, and painting reads the angle.
 */
#include "Views/Spinner.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Language/Lang.h"

#include <QEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int frameMs = 40;
constexpr int step = 24; // degrees per frame
constexpr int arc = 270;
} // namespace Config
} // namespace

Spinner::Spinner(Size size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(int(size), int(size));
    setAccessibleName(L(u"불러오는 중"_s, u"Loading"_s));
    m_timer.setInterval(Config::frameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Fifteen steps of 24 degrees close the circle, so a turn takes 600 ms and the angle stays
        // below 360.
        m_angle = (m_angle + Config::step) % 360;
        update();
    });
}

bool Spinner::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        m_timer.start();
    else if (event->type() == QEvent::Hide)
        m_timer.stop();
    else if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(1.5, width() / 10.0);
    painter.setPen(QPen(uxMuted().color(), pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise; the minus makes it turn
    // clockwise.
    painter.drawArc(circle, -m_angle * 16, Config::arc * 16);
}
