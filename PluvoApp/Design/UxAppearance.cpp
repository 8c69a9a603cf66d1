/*
 * Works out dark mode and reduce motion from Qt's application state on each call and stores
 * nothing, so callers ask again when isChange() accepts an event.
 */
#include "Design/UxAppearance.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace UxAppearance {

bool isDark()
{
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

bool reduceMotion()
{
    return !QApplication::isEffectEnabled(Qt::UI_General);
}

QPalette palette(bool dark, QPalette base)
{
    // The dark window colour has a lightness near 0.08, so isDark() reports dark once this is the
    // application palette.
    base.setColor(QPalette::Window, dark ? QColor(0x17, 0x16, 0x14) : QColor(Qt::white));
    base.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    base.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1d, 0x1b) : QColor(Qt::white));
    base.setColor(QPalette::Text, dark ? QColor(Qt::white) : QColor(Qt::black));
    return base;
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
