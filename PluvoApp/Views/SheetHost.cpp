#include "Views/SheetHost.h"

#include <QVBoxLayout>

SheetHost::SheetHost(QWidget *parent)
    : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SheetHost::setContent(QWidget *content)
{
    // The old content may be the sender of the signal that led here.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (!m_content)
        return;
    layout()->addWidget(m_content);
    // The sheet is a window of its own: it is called what its content says.
    setWindowTitle(m_content->accessibleName());
    setAccessibleName(m_content->accessibleName());
    setAccessibleDescription(m_content->accessibleDescription());
}

void SheetHost::present(bool shown)
{
    if (shown == isVisible())
        return;
    if (shown) {
        open();
        return;
    }
    done(QDialog::Accepted);
    returnToWindow();
}

void SheetHost::reject()
{
    QDialog::reject();
    returnToWindow();
    Q_EMIT dismissed();
}

// The window the sheet sat on takes the keyboard again, where it left off: not every window
// manager, and no platform without one, hands activation back when a sheet closes.
void SheetHost::returnToWindow()
{
    if (QWidget *owner = parentWidget())
        owner->window()->activateWindow();
}
