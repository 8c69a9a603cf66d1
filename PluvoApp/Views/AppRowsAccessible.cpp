#include "Views/AppRowsAccessible.h"

#include "Views/AppRowAccessible.h"
#include "Views/AppRowsView.h"

using namespace Qt::StringLiterals;

namespace {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == u"AppRowsView"_s) {
        if (auto *view = qobject_cast<AppRowsView *>(object))
            return new AppRowsAccessible(view);
    }
    return nullptr;
}

} // namespace

AppRowsAccessible::AppRowsAccessible(AppRowsView *view)
    : QAccessibleWidget(view, QAccessible::List)
{ }

AppRowsAccessible::~AppRowsAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

void AppRowsAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

AppRowsView *AppRowsAccessible::view() const
{
    return static_cast<AppRowsView *>(widget());
}

int AppRowsAccessible::childCount() const
{
    return view()->model() ? view()->model()->rowCount() : 0;
}

QAccessibleInterface *AppRowsAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto cached = m_rows.constFind(index);
    if (cached != m_rows.cend()) {
        auto *row = static_cast<AppRowAccessible *>(QAccessible::accessibleInterface(*cached));
        if (row && row->isValid() && row->row() == index)
            return row;
        QAccessible::deleteAccessibleInterface(*cached);
    }
    auto *row = new AppRowAccessible(view(), QPersistentModelIndex(view()->model()->index(index, 0)));
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int AppRowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return child->isValid() ? it.key() : -1;
    }
    return -1;
}

QAccessibleInterface *AppRowsAccessible::childAt(int x, int y) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *AppRowsAccessible::focusChild() const
{
    if (!view()->hasFocus() || !view()->currentIndex().isValid())
        return nullptr;
    return child(view()->currentIndex().row());
}
