#include "Views/SheetHost.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"

#include <QPainter>
#include <QVBoxLayout>

SheetHost::SheetHost(QWidget *parent)
    : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SheetHost::setContent(QWidget *content)
{
    delete m_content;
    m_content = content;
    if (m_content)
        layout()->addWidget(m_content);
}

void SheetHost::present(bool shown)
{
    if (shown == isVisible())
        return;
    if (shown)
        open();
    else
        done(QDialog::Accepted);
}

void SheetHost::reject()
{
    QDialog::reject();
    Q_EMIT dismissed();
}

bool SheetHost::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QDialog::event(event);
}

void SheetHost::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), uxBg().color());
}
