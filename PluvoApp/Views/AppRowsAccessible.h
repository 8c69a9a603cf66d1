#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>

class AppRowAccessible;
class AppRowsView;

/// The app list as assistive technology sees it: a named list whose children are the rows, each
/// with the actions a mouse user has (see `AppRowAccessible`). A custom interface, since the
/// item view's own one offers only selection, which these rows do not use.
class AppRowsAccessible final : public QAccessibleWidget
{
public:
    explicit AppRowsAccessible(AppRowsView *view);
    ~AppRowsAccessible() override;

    /// Makes the list's rows reach assistive technology through this interface.
    static void install();

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessible::State state() const override;

private:
    AppRowsView *view() const;
    void forgetRows();
    void rowsChanged(int first, int last);

    mutable QHash<int, QAccessible::Id> m_rows;
    QList<QMetaObject::Connection> m_connections;
};
