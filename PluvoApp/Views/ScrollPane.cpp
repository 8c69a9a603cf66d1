#include "Views/ScrollPane.h"

#include <QAccessibleWidget>

namespace {

// Every child widget counts, shown or not, and a child is read only within bounds.
QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(ScrollPane::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Client);
    return nullptr;
}

} // namespace

ScrollPane::ScrollPane(QWidget *parent)
    : QScrollArea(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
