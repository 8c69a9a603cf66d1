#pragma once

#include <QListView>
#include <QVariantAnimation>

class AppListModel;
class AppListItemModel;
class AppRowDelegate;

/// The scrolling list of app rows. A click on a row's checkbox picks the app, a click on "Quit"
/// asks to quit it, a click elsewhere focuses it; from the keyboard the arrows move the focus
/// and Space picks. While a removal runs the icons of the picked apps play the removal effect.
class AppRowsView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRowsView)

public:
    AppRowsView(AppListModel &model, AppListItemModel &items, QWidget *parent = nullptr);

Q_SIGNALS:
    void quitRequested(const QString &id);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void followModel();
    void followFocus();
    void toggle(const QModelIndex &index);
    void playEffect(bool active);

    AppListModel &m_model;
    AppListItemModel &m_items;
    AppRowDelegate *m_delegate;
    QVariantAnimation m_effect;
    bool m_effectActive = false;
    bool m_followingFocus = false;
};
