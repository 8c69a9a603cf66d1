/*
 * Draws a push button as a line of coloured text, underlined under the mouse and framed by the
 * focus ring when focus came from the keyboard. The size hints reserve the same margin that
 * paintEvent() takes off again, so the two must change together.
 */
#include "Design/UxLinkButton.h"

#include "Design/UxAppearance.h"
#include "Design/UxFocusRing.h"

#include <QPainter>

namespace {
namespace Config {
constexpr qreal pressedOpacity = 0.6;
constexpr qreal disabledOpacity = 0.4;
// Room for the focus ring around the text, so that the ring never runs through a letter.
constexpr int focusMargin = int(UxFocusRing::lineWidth + UxFocusRing::gap);
constexpr qreal focusRadius = 3;
} // namespace Config
} // namespace

UxLinkButton::UxLinkButton(const QString &text, const QFont &font, const UxColor &color, QWidget *parent)
    : QPushButton(text, parent)
    , m_color(color)
{
    setFont(font);
    setFlat(true);
    // Return follows a link that has focus, as Space does, in any window.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    // Hover repaints the button when the mouse enters or leaves, which the underline depends on.
    setAttribute(Qt::WA_Hover);
}

QSize UxLinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The margin is 2 + 1 = 3 on each side, so text of 80 by 16 asks for 86 by 22.
    return {metrics.horizontalAdvance(text()) + 2 * Config::focusMargin, metrics.height() + 2 * Config::focusMargin};
}

QSize UxLinkButton::minimumSizeHint() const
{
    return sizeHint();
}

bool UxLinkButton::event(QEvent *event)
{
    // The colour is resolved while painting, so a repaint is enough.
    if (UxAppearance::isChange(event))
        update();
    return QPushButton::event(event);
}

void UxLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed is tested before disabled, and the opacity holds for the focus ring as well as the
    // text.
    painter.setOpacity(isDown() ? Config::pressedOpacity : isEnabled() ? 1 : Config::disabledOpacity);
    const QColor color = m_color.color();
    QFont font = this->font();
    font.setUnderline(underMouse() && isEnabled());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(
        rect().adjusted(Config::focusMargin, Config::focusMargin, -Config::focusMargin, -Config::focusMargin),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (UxFocusRing::shows(this))
        UxFocusRing::paint(painter, rect(), Config::focusRadius);
}
