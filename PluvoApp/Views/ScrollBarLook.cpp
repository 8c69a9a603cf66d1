#include "Views/ScrollBarLook.h"

#include "Design/UxColor.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace ScrollBarLook {

void apply(QAbstractScrollArea &area)
{
    const QString handle = uxFaint().color().name();
    area.verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        u"QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; margin: 2px; }"
        u"QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        u"QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s.arg(handle));
}

} // namespace ScrollBarLook
