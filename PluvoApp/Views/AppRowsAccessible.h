#pragma once

#include <QAccessibleWidget>
#include <QHash>

class AppRowsView;

/// The app list as screen readers and automation see it: a list whose items are the rows, each
/// an `AppRowAccessible` with the actions a click or a key gives. Installed once for every
/// `AppRowsView` by `install()`.
class AppRowsAccessible final : public QAccessibleWidget
{
public:
    explicit AppRowsAccessible(AppRowsView *view);
    ~AppRowsAccessible() override;
    AppRowsAccessible(const AppRowsAccessible &) = delete;
    AppRowsAccessible &operator=(const AppRowsAccessible &) = delete;

    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    AppRowsView *view() const;

    /// Row number → the row's interface, made on first request and remade when the list changed.
    mutable QHash<int, QAccessible::Id> m_rows;
};
