#include "Views/PathLine.h"

#include "Design/UxColor.h"
#include "Design/UxElidedLabel.h"
#include "Design/UxFont.h"
#include "Design/UxLabel.h"
#include "Language/ExclusionWording.h"
#include "Language/Format.h"
#include "Views/PathCheckBox.h"
#include "Views/PathCheckBoxAccessible.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr int paddingY = 5;
constexpr int spacing = 8;
} // namespace Config
} // namespace

PathLine::PathLine(
    const QString &path, const QString &shownPath, const QString &note, const QString &reason, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
    , m_check(new PathCheckBox(this))
    , m_size(new UxLabel({}, UxTextStyle::callout, uxMuted(), this))
{
    PathCheckBoxAccessible::install();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, Config::paddingY, 0, Config::paddingY);
    layout->setSpacing(Config::spacing);
    m_check->setAccessibleName(shownPath);
    layout->addWidget(m_check, 0, Qt::AlignVCenter);
    auto *label = new UxElidedLabel(shownPath, uxFont(UxTextStyle::callout), uxBody(), Qt::ElideMiddle, this);
    // Why the item was found goes with its full path, where the user checks what it is.
    label->setToolTip(reason.isEmpty() ? path : path + u'\n' + reason);
    layout->addWidget(label);
    if (!note.isEmpty()) {
        auto *noteLabel = new UxLabel(note, UxTextStyle::caption2, uxAccent(), this);
        layout->addWidget(noteLabel);
    }
    for (const QString &part : {note, reason}) {
        if (!part.isEmpty())
            m_about.append(part);
    }
    describe();
    // The size takes the free width and sits at its right end; the layout's spacing is the
    // smallest gap before it.
    m_size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_size->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_size);
    connect(m_check, &QCheckBox::toggled, this, [this](bool checked) { Q_EMIT checkedChanged(m_path, checked); });
}

QString PathLine::sizeText() const
{
    return m_size->text();
}

void PathLine::setState(bool checked, qint64 bytes)
{
    if (m_check->isChecked() != checked) {
        const QSignalBlocker quiet(m_check);
        m_check->setChecked(checked);
        m_check->update();
    }
    // Every change of the model sets every line again; most sizes stay as they were.
    if (m_bytes == bytes)
        return;
    m_bytes = bytes;
    m_size->setText(Format::bytes(bytes));
    describe();
}

// The box is read with what is drawn beside it: its size first, then the note and the reason.
void PathLine::describe()
{
    QStringList parts = m_about;
    if (!m_size->text().isEmpty())
        parts.prepend(m_size->text());
    const QString description = parts.join(u" · "_s);
    if (m_check->accessibleDescription() != description)
        m_check->setAccessibleDescription(description);
}

void PathLine::setExcludable(bool excludable)
{
    m_excludable = excludable;
}

void PathLine::requestExclusion()
{
    if (!m_excludable)
        return;
    // On the next turn of the event loop: what the command changes may rebuild the pane this line
    // is in, and the menu or the accessible interface that asked must not be deleted under itself.
    QMetaObject::invokeMethod(
        this, [this, path = m_path] { Q_EMIT exclusionRequested(path); }, Qt::QueuedConnection);
}

void PathLine::showMenu(const QPoint &globalPos)
{
    if (!m_excludable)
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(m_check->accessibleName());
    QAction *exclude = menu->addAction(ExclusionWording::action());
    exclude->setToolTip(ExclusionWording::actionDescription());
    connect(exclude, &QAction::triggered, this, &PathLine::requestExclusion);
    m_menu = menu;
    menu->popup(globalPos, exclude);
    menu->setActiveAction(exclude);
}

// Under the line's start, so that the menu leaves the path it is about in sight.
QPoint PathLine::keyboardMenuPlace() const
{
    return mapToGlobal(QPoint(m_check->geometry().center().x(), height()));
}

void PathLine::contextMenuEvent(QContextMenuEvent *event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    showMenu(fromKeyboard ? keyboardMenuPlace() : event->globalPos());
    event->accept();
}

void PathLine::keyPressEvent(QKeyEvent *event)
{
    // The desktops' other menu key, which Qt does not turn into a context menu by itself.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && m_excludable) {
        showMenu(keyboardMenuPlace());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
