/*
 * Replaces the look of a standard check box with the shared check mark, while `QCheckBox` keeps
 * handling state, keys and clicks.
 */
#include "Views/PathCheckBox.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"
#include "Views/CheckMark.h"
#include "Views/FocusRing.h"

#include <QPainter>

PathCheckBox::PathCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

QSize PathCheckBox::sizeHint() const
{
    const int side = int(CheckMark::side) + 2;
    return {side, side};
}

QSize PathCheckBox::minimumSizeHint() const
{
    return sizeHint();
}

bool PathCheckBox::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QCheckBox::event(event);
}

// The whole widget takes the click, as the style's own indicator area does not match the mark
// painted here.
bool PathCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

// The ring is painted last, so it lies over the mark.
void PathCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CheckMark::paint(painter, rect(), isChecked(), isEnabled());
    if (UxFocusRing::shows(this))
        FocusRing::paint(painter, rect());
}
