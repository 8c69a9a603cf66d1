#pragma once

#include <QElapsedTimer>
#include <QKeySequence>
#include <QListView>
#include <QVariantAnimation>

class AppListModel;
class AppListItemModel;
class AppRowDelegate;

/// The scrolling list of app rows. A click on a row's checkbox picks the app, a click on "Quit"
/// asks to quit it, a click elsewhere focuses it; from the keyboard the arrows move the focus,
/// Space picks and the menu key (or Shift+F10) offers "Quit" on a running app. A row's context
/// menu, or Ctrl+P, protects its app or stops protecting it; the menu's "Reset…", or Ctrl+R,
/// offers to reset it. Assistive technology reaches the
/// same through each row's actions. While a removal runs the icons of the picked apps play the
/// removal effect.
class AppRowsView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRowsView)

public:
    static const QKeySequence protectKey;
    static const QKeySequence resetKey;

    AppRowsView(AppListModel &model, AppListItemModel &items, QWidget *parent = nullptr);

    /// What a click on the row's checkbox does: picks or unpicks the app.
    void toggleRow(const QModelIndex &index);
    /// What a click elsewhere on the row does: makes it the current row and focuses the app.
    void focusRow(const QModelIndex &index, Qt::FocusReason reason);
    /// What a click on "Quit" does.
    void quitRow(const QModelIndex &index);
    /// What the row's protect command does: asks to protect the app, or to stop protecting it.
    void toggleProtection(const QModelIndex &index);
    /// What the row's reset command does: asks to reset the app.
    void resetRow(const QModelIndex &index);
    void keyboardSearch(const QString &search) override;

Q_SIGNALS:
    void quitRequested(const QString &id);
    void protectRequested(const QString &id, bool protect);
    void resetRequested(const QString &id);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void followModel();
    void followRows();
    void followFocus();
    void showRowMenu(const QModelIndex &index, const QPoint &globalPos);
    void playEffect(bool active);

    AppListModel &m_model;
    AppListItemModel &m_items;
    AppRowDelegate *m_delegate;
    QVariantAnimation m_effect;
    bool m_effectActive = false;
    bool m_followingFocus = false;
    /// Started by every letter typed to find a row: a Space soon after continues the name.
    QElapsedTimer m_typeAhead;
};
