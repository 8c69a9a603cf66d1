#include "Views/Announcer.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Not hidden, or assistive technology would not see it: one pixel in the corner, drawing nothing.
    setGeometry(0, 0, 1, 1);
}

void Announcer::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    // A notification is read when it appears: it leaves and comes back with its new text, so
    // that the same outcome twice is said twice.
    hide();
    setAccessibleName(text);
    show();
    Q_EMIT announced(text);
}
