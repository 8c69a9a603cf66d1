/*
 * Reads Qt's current state on each call and caches nothing, so a view can simply ask again after
 * an event that isChange() accepts.
 */
#include "Design/UxAppearance.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace UxAppearance {

bool isDark()
{
    // Exactly 0.5 counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

bool reduceMotion()
{
    return !QApplication::isEffectEnabled(Qt::UI_General);
}

bool isChange(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
        return true;
    default:
        return false;
    }
}

} // namespace UxAppearance
