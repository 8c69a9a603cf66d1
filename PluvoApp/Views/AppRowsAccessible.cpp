/*
 * Gives assistive technology the app list as a tree: a factory hands Qt a list interface for the
 * view, and child() makes a row's interface when it is first asked for. The ids of the rows made
 * so far are kept in a hash by row number, which child() and indexOfChild() both search. Model
 * signals keep that hash true: a reset or a new layout empties it, changed data only notifies rows
 * already made. The view needs its model before this interface is constructed.
 */
#include "Views/AppRowsAccessible.h"

#include "Views/AppRowAccessible.h"
#include "Views/AppRowsView.h"

#include <utility>

namespace {

QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    // Null passes the object on: Qt tries the names of its base classes and other factories next.
    if (className == QLatin1String(AppRowsView::staticMetaObject.className()) && object->isWidgetType())
        return new AppRowsAccessible(static_cast<AppRowsView *>(object));
    return nullptr;
}

} // namespace

AppRowsAccessible::AppRowsAccessible(AppRowsView *view)
    : QAccessibleWidget(view, QAccessible::List)
{
    QAbstractItemModel *items = view->model();
    // The view outlives its interface, which Qt deletes with the widget or on its own.
    m_connections = {
        QObject::connect(items, &QAbstractItemModel::modelReset, view, [this] { forgetRows(); }),
        QObject::connect(items, &QAbstractItemModel::layoutChanged, view, [this] { forgetRows(); }),
        QObject::connect(items, &QAbstractItemModel::dataChanged, view,
            [this](const QModelIndex &first, const QModelIndex &last) { rowsChanged(first.row(), last.row()); }),
    };
}

AppRowsAccessible::~AppRowsAccessible()
{
    // The lambdas capture this interface but their context is the view, which may live on; left
    // connected, the next reset would call into a deleted object.
    for (const QMetaObject::Connection &connection : m_connections)
        QObject::disconnect(connection);
    forgetRows();
}

void AppRowsAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

AppRowsView *AppRowsAccessible::view() const
{
    return static_cast<AppRowsView *>(widget());
}

void AppRowsAccessible::forgetRows()
{
    // The rows' positions change with a reset or a new order, so their interfaces go and are made afresh.
    const QHash<int, QAccessible::Id> rows = std::exchange(m_rows, {});
    // The hash is already empty here, so nothing that runs during a deletion can find an id about
    // to go.
    for (const QAccessible::Id id : rows)
        QAccessible::deleteAccessibleInterface(id);
}

void AppRowsAccessible::rowsChanged(int first, int last)
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        // Both ends count: with rows 1 and 3 made and 2 to 4 changed, only row 3 notifies.
        if (it.key() < first || it.key() > last)
            continue;
        if (auto *row = static_cast<AppRowAccessible *>(QAccessible::accessibleInterface(it.value())))
            row->notifyCheckedChange();
    }
}

QAccessibleInterface *AppRowsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto known = m_rows.constFind(index); known != m_rows.cend())
        return QAccessible::accessibleInterface(*known);
    auto *row = new AppRowAccessible(view(), index);
    // Registering hands the interface to Qt, which is why forgetRows() deletes it by id.
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int AppRowsAccessible::childCount() const
{
    return view()->model()->rowCount();
}

int AppRowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() == QAccessible::List)
        return -1;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *AppRowsAccessible::childAt(int x, int y) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessible::State AppRowsAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Several apps can be picked at once, although the view itself runs without a selection.
    state.multiSelectable = true;
    return state;
}
