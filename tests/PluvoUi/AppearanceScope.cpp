#include "AppearanceScope.h"

#include <QApplication>

AppearanceScope::AppearanceScope(bool dark)
    : m_previous(QApplication::palette())
{
    apply(dark);
}

AppearanceScope::~AppearanceScope()
{
    QApplication::setPalette(m_previous);
    QApplication::processEvents();
}

void AppearanceScope::apply(bool dark)
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, dark ? QColor(0x17, 0x16, 0x14) : QColor(Qt::white));
    palette.setColor(QPalette::WindowText, dark ? QColor(Qt::white) : QColor(Qt::black));
    QApplication::setPalette(palette);
    // Widgets hear of the new palette through posted events, as they do from the system.
    QApplication::processEvents();
}
