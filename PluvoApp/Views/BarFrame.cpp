/*
 * Paints a bar's card fill and top divider, and sets up the one padded row that holds its items.
 */
#include "Views/BarFrame.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"

#include <QHBoxLayout>
#include <QPainter>

BarFrame::BarFrame(QWidget *parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    m_row->setSpacing(spacing);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool BarFrame::event(QEvent *event)
{
    // The colours are read anew at each paint, so a change of appearance needs only a repaint.
    if (UxAppearance::isChange(event))
        update();
    return QWidget::event(event);
}

void BarFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), uxCard().color());
    // The divider lies over the top edge of the bar, one whole pixel.
    painter.fillRect(QRect(0, 0, width(), 1), uxLine().color());
}
