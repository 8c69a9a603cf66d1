#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class AppRowsView;

/// One row of the app list as screen readers and automation see it: its name and description,
/// its pick as a check box state, and actions that do what a click or a key does there: pick
/// ("Toggle"), move the keyboard's current row ("SetFocus"), and "Protect" or "Stop protecting".
class AppRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AppRowAccessible(AppRowsView *view, const QPersistentModelIndex &index);

    bool isValid() const override;
    QObject *object() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    int row() const { return m_index.row(); }

private:
    bool isCheckable() const;
    bool isApp() const;

    QPointer<AppRowsView> m_view;
    QPersistentModelIndex m_index;
};
