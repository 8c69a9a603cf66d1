#include "Design/UxFocusRing.h"

#include "Design/UxColor.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Qt marks a window once Tab moves its focus and never unmarks it: after one Tab, every focus a
// screen places by itself would show a ring, though the user went on with the mouse. The mark
// follows the last input instead, as the platform's rings do: a key sets it, a click clears it.
class LastInput final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            const bool byKeyboard = type == QEvent::KeyPress;
            if (window->testAttribute(Qt::WA_KeyboardFocusChange) != byKeyboard) {
                window->setAttribute(Qt::WA_KeyboardFocusChange, byKeyboard);
                if (QWidget *focused = window->focusWidget())
                    focused->update();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace UxFocusRing {

bool shows(const QWidget *widget)
{
    static const bool following = [] {
        auto *lastInput = new LastInput;
        lastInput->setParent(qApp);
        qApp->installEventFilter(lastInput);
        return true;
    }();
    Q_UNUSED(following);
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QPainter &painter, const QRectF &around, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(uxAccent().color(), lineWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = lineWidth / 2;
    painter.drawRoundedRect(around.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace UxFocusRing
