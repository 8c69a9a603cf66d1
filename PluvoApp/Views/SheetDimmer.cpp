/*
 * Lays a translucent veil over its parent widget. It starts hidden, cover() sizes and shows it,
 * and an event filter on the parent keeps its size in step with later resizes. The parent must not
 * be null, since the constructor installs the filter on it.
 */
#include "Views/SheetDimmer.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"

#include <QEvent>
#include <QPainter>

namespace {
namespace Config {
constexpr qreal lightDim = 0.18;
constexpr qreal darkDim = 0.5;
} // namespace Config
} // namespace

SheetDimmer::SheetDimmer(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    hide();
    parent->installEventFilter(this);
}

void SheetDimmer::cover(bool shown)
{
    if (shown) {
        setGeometry(parentWidget()->rect());
        // Goes above the siblings of this moment; whatever must stay above the veil has to be
        // raised after this.
        raise();
    }
    setVisible(shown);
}

bool SheetDimmer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SheetDimmer::paintEvent(QPaintEvent *)
{
    // Ink darkens the light window; in the dark one the shadow token is black.
    const bool dark = UxAppearance::isDark();
    QColor veil = (dark ? uxShadow() : uxInk()).color();
    veil.setAlphaF(dark ? Config::darkDim : Config::lightDim);
    QPainter(this).fillRect(rect(), veil);
}
