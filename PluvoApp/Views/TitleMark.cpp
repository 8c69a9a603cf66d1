/*
 * Paints one glyph in a fixed square, and repaints it when the appearance changes.
 */
#include "Views/TitleMark.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxGlyph.h"

#include <QPainter>

TitleMark::TitleMark(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
}

bool TitleMark::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void TitleMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath mark = UxGlyph::path(QRectF(rect()));
    // With this rule an area inside two nested outlines stays empty, whichever way the outlines
    // run.
    mark.setFillRule(Qt::OddEvenFill);
    painter.fillPath(mark, uxAccent().color());
}
