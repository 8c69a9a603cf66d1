/*
 * Presents one row of the list to assistive technology, although no widget exists for it. The
 * object stores just the view and a row number; names, roles and states are looked up in the
 * view's model on each call, so they follow the model without being updated. Actions go the other
 * way, through the view's own row methods. The last check state is the one value remembered, so
 * that `notifyCheckedChange()` can tell a real change from a repeated call.
 */
#include "Views/AppRowAccessible.h"

#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Language/ResetWording.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowDelegate.h"
#include "Views/AppRowsView.h"

using namespace Qt::StringLiterals;

AppRowAccessible::AppRowAccessible(AppRowsView *view, int row)
    : m_view(view)
    , m_row(row)
{
    // Starts from the present state, so the first `notifyCheckedChange()` does not announce a row
    // that was already checked.
    m_lastChecked = state().checked;
}

namespace {
namespace Config {
// The actions' names are identifiers, the same in every language, as Qt's own ("Toggle",
// "SetFocus"); what a screen reader says is their localized name, all in the interface language.
const auto quitName = u"Quit"_s;
// These two names share one action and tell its direction. `protectAction()` offers one of them at
// a time, and `doAction()` relies on that.
const auto protectName = u"Protect"_s;
const auto releaseName = u"Stop protecting"_s;
const auto resetName = u"Reset…"_s;
} // namespace Config
} // namespace

QString AppRowAccessible::quitAction()
{
    return Config::quitName;
}

QString AppRowAccessible::resetAction()
{
    return Config::resetName;
}

// Looked up anew each time, because a stored index could go stale when the model changes. The
// object therefore stands for a position, not an app: after a reordering it describes whichever
// app is now in that row. With no view, or a row past the end, the index is invalid and its data
// reads as empty or false.
QModelIndex AppRowAccessible::index() const
{
    return m_view ? m_view->model()->index(m_row, 0) : QModelIndex();
}

bool AppRowAccessible::isHint() const
{
    return index().data(AppListItemModel::hintRole).toBool();
}

bool AppRowAccessible::isValid() const
{
    // The view is held by a `QPointer`, which turns null when the view is destroyed, so an
    // interface that outlives its view or its row reports itself invalid instead of touching freed
    // memory.
    return m_view && m_row < m_view->model()->rowCount();
}

QObject *AppRowAccessible::object() const
{
    // A row is only painted and has no `QObject` behind it, which is why the window and the parent
    // are found through the view.
    return nullptr;
}

QWindow *AppRowAccessible::window() const
{
    QAccessibleInterface *list = parent();
    return list ? list->window() : nullptr;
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

QString AppRowAccessible::text(QAccessible::Text type) const
{
    const QModelIndex at = index();
    switch (type) {
    case QAccessible::Name:
        return at.data(Qt::AccessibleTextRole).toString();
    case QAccessible::Description:
        return at.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

void AppRowAccessible::setText(QAccessible::Text, const QString &)
{ }

QRect AppRowAccessible::rect() const
{
    if (!m_view)
        return {};
    const QRect local = m_view->visualRect(index());
    // `visualRect` is relative to the viewport, while accessibility expects screen coordinates.
    // Mapping from the view itself would be off by any frame or header around the viewport.
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// A row that can be picked is a check box: the role is how a screen reader learns that it can
// be checked, since the accessibility bridge here passes no "checkable" state on. A running app
// cannot be picked and stays a plain item.
QAccessible::Role AppRowAccessible::role() const
{
    if (isHint())
        return QAccessible::StaticText;
    return index().flags().testFlag(Qt::ItemIsUserCheckable) ? QAccessible::CheckBox : QAccessible::ListItem;
}

QAccessible::State AppRowAccessible::state() const
{
    QAccessible::State state;
    // The code below dereferences the view, so an invalid row has to leave here.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QModelIndex at = index();
    const QRect shown = m_view->visualRect(at);
    // A row scrolled out of the viewport still exists and can still be acted on; it is marked as
    // not visible, not as invalid.
    if (!m_view->isVisible() || !m_view->viewport()->rect().intersects(shown)) {
        state.invisible = true;
        state.offscreen = true;
    }
    // The hint takes no focus and no pick, so it returns before those states are set.
    if (isHint()) {
        state.readOnly = true;
        return state;
    }
    state.focusable = true;
    state.focused = m_view->hasFocus() && m_view->currentIndex() == at;
    state.selectable = true;
    // Selected means that the app's files are the ones being shown, and is separate from checked,
    // which means picked. A row can have either without the other.
    state.selected = at.data(AppListItemModel::focusedRole).toBool();
    state.checkable = at.flags().testFlag(Qt::ItemIsUserCheckable);
    state.checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return state;
}

void *AppRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes the action part lies at its own address, and a plain
    // `this` turned into `void *` would point to the wrong one.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList AppRowAccessible::actionNames() const
{
    // The list depends on the row's state at this moment. A running app that cannot be picked
    // offers "SetFocus", "Quit", "Protect" and "Reset…", while the hint offers nothing.
    if (!isValid() || isHint())
        return {};
    const QModelIndex at = index();
    QStringList names;
    if (at.flags().testFlag(Qt::ItemIsUserCheckable))
        names.append(toggleAction());
    names.append(setFocusAction());
    if (at.data(AppListItemModel::runningRole).toBool())
        names.append(quitAction());
    names.append(protectAction());
    names.append(resetAction());
    return names;
}

// "Protect" or "Stop protecting", as the row's menu offers it.
QString AppRowAccessible::protectAction() const
{
    return index().data(AppListItemModel::protectedRole).toBool() ? Config::releaseName : Config::protectName;
}

QString AppRowAccessible::localizedActionName(const QString &name) const
{
    if (name == toggleAction())
        return L(u"고르기"_s, u"Pick"_s);
    if (name == setFocusAction())
        return L(u"파일 보기"_s, u"Show files"_s);
    if (name == quitAction())
        return AppRowDelegate::quitText();
    // Both names are translated whatever the app's state is; the flag passed on says whether the
    // name is the one that ends protection.
    if (name == Config::protectName || name == Config::releaseName)
        return ListWording::protectAction(name == Config::releaseName);
    if (name == resetAction())
        return ResetWording::action();
    return QAccessibleActionInterface::localizedActionName(name);
}

QString AppRowAccessible::localizedActionDescription(const QString &name) const
{
    if (name == toggleAction())
        return L(u"앱을 고르거나 고르지 않습니다"_s, u"Picks the app or leaves it out"_s);
    if (name == setFocusAction())
        return L(u"앱의 파일을 보여줍니다"_s, u"Shows the app's files"_s);
    if (name == quitAction())
        return L(u"앱을 종료합니다"_s, u"Asks the app to quit"_s);
    if (name == resetAction())
        return ResetWording::actionDescription();
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void AppRowAccessible::doAction(const QString &name)
{
    // Refuses names the row does not offer right now. If a screen reader still holds "Protect" for
    // an app that has since been protected, the row offers "Stop protecting", so the old request
    // does nothing instead of lifting the protection.
    if (!actionNames().contains(name))
        return;
    const QModelIndex at = index();
    if (name == toggleAction())
        m_view->toggleRow(at);
    else if (name == setFocusAction())
        m_view->focusRow(at, Qt::OtherFocusReason);
    else if (name == quitAction())
        m_view->quitRow(at);
    else if (name == protectAction())
        m_view->toggleProtection(at);
    else if (name == resetAction())
        m_view->resetRow(at);
}

QStringList AppRowAccessible::keyBindingsForAction(const QString &name) const
{
    if (name == toggleAction())
        return {u"Space"_s};
    // Quitting has no key of its own here; the Menu key is named as the way to it.
    if (name == quitAction())
        return {u"Menu"_s};
    if (name == protectAction())
        return {AppRowsView::protectKey.toString(QKeySequence::NativeText)};
    if (name == resetAction())
        return {AppRowsView::resetKey.toString(QKeySequence::NativeText)};
    return {};
}

// Can be called after any model change: it sends an event only if the pick differs from the last
// one seen, and then remembers the new value.
void AppRowAccessible::notifyCheckedChange()
{
    if (!isValid())
        return;
    const bool checked = state().checked;
    if (checked == m_lastChecked)
        return;
    m_lastChecked = checked;
    QAccessible::State changed;
    // The flags of this event say which states changed, not their new values, so `checked` is set
    // for unchecking too. The listener reads the value from `state()`.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}
