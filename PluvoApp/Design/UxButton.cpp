#include "Design/UxButton.h"

#include "Design/UxAppearance.h"
#include "Design/UxButtonGeometry.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace {

namespace Config {
constexpr qreal disabledOpacity = 0.4;
constexpr qreal shadowAlpha = 0.35;
constexpr qreal shadowBlur = 8;
constexpr qreal shadowDown = 3;
} // namespace Config

QColor fill(UxButton::Style style)
{
    switch (style) {
    case UxButton::Style::primary:
        return uxPrimaryButtonBg().color();
    case UxButton::Style::secondary:
        return uxCard().color();
    case UxButton::Style::accent:
        return uxAccent().color();
    }
    return {};
}

QColor textColor(UxButton::Style style)
{
    switch (style) {
    case UxButton::Style::primary:
        return uxPrimaryButtonFg().color();
    case UxButton::Style::secondary:
        return uxBody().color();
    case UxButton::Style::accent:
        return Qt::white;
    }
    return {};
}

} // namespace

UxButton::UxButton(Style style, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_style(style)
{
    setFont(UxButtonGeometry::font());
    // Return presses a focused button as Space does, in any window, not only in dialogs.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The accent shadow is drawn by an effect because it reaches outside the button's own rectangle.
    if (m_style == Style::accent) {
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setBlurRadius(Config::shadowBlur);
        m_shadow->setOffset(0, Config::shadowDown);
        setGraphicsEffect(m_shadow);
        connect(this, &QAbstractButton::pressed, this, &UxButton::updateShadow);
        connect(this, &QAbstractButton::released, this, &UxButton::updateShadow);
        updateShadow();
    }
}

qreal UxButton::pressedOpacity(Style style)
{
    switch (style) {
    case Style::primary:
        return 0.8;
    case Style::secondary:
        return 0.7;
    case Style::accent:
        return 0.85;
    }
    return 1;
}

qreal UxButton::opacity(Style style, bool pressed, bool enabled)
{
    if (pressed)
        return pressedOpacity(style);
    return enabled ? 1 : Config::disabledOpacity;
}

QSize UxButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * UxButtonGeometry::horizontalPadding,
        metrics.height() + 2 * UxButtonGeometry::verticalPadding};
}

QSize UxButton::minimumSizeHint() const
{
    return sizeHint();
}

bool UxButton::event(QEvent *event)
{
    if (UxAppearance::isChange(event)) {
        updateShadow();
        update();
    }
    if (event->type() == QEvent::EnabledChange)
        updateShadow();
    return QPushButton::event(event);
}

void UxButton::updateShadow()
{
    if (!m_shadow)
        return;
    QColor color = uxAccent().color();
    color.setAlphaF(isDown() ? 0 : Config::shadowAlpha);
    // The effect draws its shadow under a translucent body, where it would show through: a
    // disabled button, 0.4 opaque, would look half as strong again. It goes without one.
    m_shadow->setEnabled(isEnabled());
    m_shadow->setColor(color);
}

void UxButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity(m_style, isDown(), isEnabled()));

    const qreal radius = UxButtonGeometry::cornerRadius;
    // The ring marks focus that came from the keyboard, as the platform does; a click leaves none.
    // The body steps inside it, so that the ring reads against any fill.
    const bool ring = UxFocusRing::shows(this);
    QRectF body = rect();
    if (ring) {
        const qreal inset = UxFocusRing::lineWidth + UxFocusRing::gap;
        body.adjust(inset, inset, -inset, -inset);
    }
    if (m_style == Style::secondary) {
        body.adjust(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(uxLine().color(), 1));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(fill(m_style));
    painter.drawRoundedRect(body, radius, radius);
    if (ring)
        UxFocusRing::paint(painter, rect(), radius);

    const QColor ink = textColor(m_style);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}
