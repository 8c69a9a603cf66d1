#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class AppRowsView;

/// One row of the app list as assistive technology sees it: named after the app, a check box
/// while it can be picked and a list item while it runs, with the actions a click on the row offers ("Toggle" picks,
/// "SetFocus" makes it the current row, on a running app "Quit", and "Protect" or "Stop
/// protecting" as the row's menu offers them). The names are the same in every language; their
/// localized names, which a screen reader says, are all in the interface language.
class AppRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AppRowAccessible(AppRowsView *view, int row);

    /// The name of the action that asks a running app to quit.
    static QString quitAction();
    /// The name of the action that offers to reset the app.
    static QString resetAction();

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString &name) const override;
    QString localizedActionDescription(const QString &name) const override;
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &name) const override;

    int row() const { return m_row; }
    /// Tells assistive technology when the pick has changed since it last looked.
    void notifyCheckedChange();

private:
    QModelIndex index() const;
    bool isHint() const;
    QString protectAction() const;

    QPointer<AppRowsView> m_view;
    int m_row;
    bool m_lastChecked = false;
};
