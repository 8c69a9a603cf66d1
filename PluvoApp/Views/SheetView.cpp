#include "Views/SheetView.h"

#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxColor.h"
#include "Views/ScrollBarLook.h"
#include "Views/ScrollPane.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>

namespace {
namespace Config {
constexpr int padding = 22;
constexpr int spacing = 14;
// Between the sizes at the end of a line and the scroll bar that lies over the list's edge.
constexpr int barGap = 6;
} // namespace Config
} // namespace

SheetView::SheetView(int width, QWidget *parent)
    : QWidget(parent)
    , m_stack(new QVBoxLayout(this))
{
    setFixedWidth(width);
    m_stack->setContentsMargins(Config::padding, Config::padding, Config::padding, Config::padding);
    m_stack->setSpacing(Config::spacing);
    m_stack->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

QSize SheetView::sizeHint() const
{
    return {width(), heightForWidth(width())};
}

void SheetView::addButtonRow(UxButton *cancel, UxButton *accept)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(accept);
    m_stack->addLayout(row);

    // The keys work wherever the focus is in the window while the sheet is up, as a sheet is modal.
    cancel->setAutoDefault(false);
    cancel->setShortcut(Qt::Key_Escape);
    accept->setAutoDefault(false);
    accept->setDefault(true);
    accept->setShortcut(Qt::Key_Return);
    auto *enter = new QShortcut(Qt::Key_Enter, accept);
    connect(enter, &QShortcut::activated, accept, &QAbstractButton::animateClick);
}

void SheetView::addScrollingList(QWidget *list, int maximumHeight, const QString &accessibleName)
{
    auto *scroll = new ScrollPane(this);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The sheet's own background shows through, as under the detail pane's sections.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panes' thin bar, lying over the list's edge, where the sizes leave it room.
    ScrollBarLook::apply(*scroll);
    QMargins margins = list->contentsMargins();
    margins.setRight(ScrollBarLook::extent + Config::barGap);
    list->setContentsMargins(margins);
    scroll->setMaximumHeight(maximumHeight);
    scroll->setAccessibleName(accessibleName);
    m_stack->addWidget(scroll);
}

bool SheetView::event(QEvent *event)
{
    if (UxAppearance::isChange(event)) {
        for (ScrollPane *scroll : findChildren<ScrollPane *>())
            ScrollBarLook::apply(*scroll);
        update();
    }
    return QWidget::event(event);
}

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), uxBg().color());
    // An edge sets the sheet off from the window behind it, which has the same colour.
    painter.setPen(QPen(uxLine().color(), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
