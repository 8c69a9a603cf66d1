#include "Views/AppRowAccessible.h"

#include "Language/ListWording.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowsView.h"

#include <QAccessible>

AppRowAccessible::AppRowAccessible(AppRowsView *view, const QPersistentModelIndex &index)
    : m_view(view)
    , m_index(index)
{ }

bool AppRowAccessible::isValid() const
{
    return m_view && m_index.isValid();
}

QObject *AppRowAccessible::object() const
{
    return nullptr;
}

QAccessibleInterface *AppRowAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QAccessibleInterface *AppRowAccessible::child(int) const
{
    return nullptr;
}

int AppRowAccessible::childCount() const
{
    return 0;
}

int AppRowAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QAccessibleInterface *AppRowAccessible::childAt(int, int) const
{
    return nullptr;
}

QString AppRowAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return m_index.data(Qt::AccessibleTextRole).toString();
    case QAccessible::Description:
        return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

void AppRowAccessible::setText(QAccessible::Text, const QString &)
{ }

QRect AppRowAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = m_view->visualRect(m_index);
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role AppRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State AppRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = isApp();
    state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    state.checkable = isCheckable();
    state.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return state;
}

void *AppRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

bool AppRowAccessible::isApp() const
{
    return isValid() && !m_index.data(AppListItemModel::idRole).toString().isEmpty();
}

bool AppRowAccessible::isCheckable() const
{
    return isValid() && m_index.flags().testFlag(Qt::ItemIsUserCheckable);
}

QStringList AppRowAccessible::actionNames() const
{
    if (!isApp())
        return {};
    QStringList names;
    if (isCheckable())
        names.append(toggleAction());
    names.append(setFocusAction());
    names.append(ListWording::protectAction(m_index.data(AppListItemModel::protectedRole).toBool()));
    return names;
}

void AppRowAccessible::doAction(const QString &actionName)
{
    if (!isApp())
        return;
    if (actionName == toggleAction()) {
        m_view->toggle(m_index);
    } else if (actionName == setFocusAction()) {
        m_view->setFocus(Qt::OtherFocusReason);
        m_view->setCurrentIndex(m_index);
    } else if (actionName == ListWording::protectAction(m_index.data(AppListItemModel::protectedRole).toBool())) {
        m_view->toggleProtection(m_index);
    }
}

QStringList AppRowAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == toggleAction())
        return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
    if (isApp() && actionName == ListWording::protectAction(m_index.data(AppListItemModel::protectedRole).toBool()))
        return {AppRowsView::protectKey.toString(QKeySequence::NativeText)};
    return {};
}
