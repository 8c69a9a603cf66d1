#include "Views/SheetHost.h"

#include "Views/SheetDimmer.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

SheetHost::SheetHost(QWidget *parent)
    : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // One veil for all the sheets of a window, so that two sheets up at once do not dim it twice.
    if (parent) {
        m_dimmer = parent->findChild<SheetDimmer *>(QString(), Qt::FindDirectChildrenOnly);
        if (!m_dimmer)
            m_dimmer = new SheetDimmer(parent);
        // The window behind may be activated while the sheet asks (a platform without a window
        // manager does so), and activation hands the focus to its first control: it is given up
        // again, so that no text cursor blinks and no ring shows behind the sheet.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (isVisible() && now && now->window() == parentWidget()->window())
                now->clearFocus();
        });
    }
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
        m_opener = QApplication::focusWidget();
        // A window not yet active (as at start) keeps its focus widget all the same, and shows it
        // once it is: that one is the control to clear and to give the focus back to.
        if (!m_opener && parentWidget())
            m_opener = parentWidget()->window()->focusWidget();
        // Nothing behind the sheet keeps the focus: no text cursor blinks there, no ring shows,
        // whether or not the window system hands the sheet the activation.
        if (m_opener)
            m_opener->clearFocus();
        open();
        dimOwner();
        focusDefaultButton();
        return;
    }
    done(QDialog::Accepted);
    dimOwner();
    returnToWindow();
    Q_EMIT closed();
}

void SheetHost::reject()
{
    QDialog::reject();
    dimOwner();
    // The owner shows again what it hid for the sheet before the focus goes back there.
    Q_EMIT dismissed();
    returnToWindow();
    Q_EMIT closed();
}

// The same button has the focus every time a sheet opens, whatever had it the last time: the
// default one, which Return presses wherever the focus is.
void SheetHost::focusDefaultButton()
{
    if (!m_content)
        return;
    const QList<QPushButton *> buttons = m_content->findChildren<QPushButton *>();
    const auto isDefault = [](const QPushButton *button) { return button->isDefault(); };
    if (const auto found = std::find_if(buttons.cbegin(), buttons.cend(), isDefault); found != buttons.cend())
        (*found)->setFocus(Qt::OtherFocusReason);
}

// The window the sheet sat on takes the keyboard again, where it left off: not every window
// manager, and no platform without one, hands activation back when a sheet closes. The control
// that opened the sheet has the focus again, not whichever widget took it while that control was
// hidden.
void SheetHost::returnToWindow()
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    if (m_opener && m_opener->window() == owner->window() && m_opener->isVisible() && m_opener->isEnabled())
        m_opener->setFocus(Qt::OtherFocusReason);
    owner->window()->activateWindow();
}

// Every sheet sets the window behind it aside alike, whichever feature opened it.
void SheetHost::dimOwner()
{
    if (!m_dimmer)
        return;
    m_dimmer->cover(anyUp(*parentWidget()));
}

bool SheetHost::anyUp(const QWidget &owner)
{
    const QList<SheetHost *> sheets = owner.findChildren<SheetHost *>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(sheets.cbegin(), sheets.cend(), [](const SheetHost *sheet) { return sheet->isVisible(); });
}
