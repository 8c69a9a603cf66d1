#include "Views/AppRowsView.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Language/ListWording.h"
#include "Model/AppListModel.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowDelegate.h"
#include "Views/AppRowsAccessible.h"
#include "Views/ScrollBarLook.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

const QKeySequence AppRowsView::protectKey(Qt::CTRL | Qt::Key_P);

AppRowsView::AppRowsView(AppListModel &model, AppListItemModel &items, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_items(items)
    , m_delegate(new AppRowDelegate(this))
{
    AppRowsAccessible::install();
    setModel(&m_items);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    ScrollBarLook::apply(*this);

    m_effect.setDuration(PluvoEffect::durationMs);
    m_effect.setStartValue(0.0);
    m_effect.setEndValue(1.0);
    connect(&m_effect, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_delegate->setEffect(PluvoEffect {.active = m_effectActive, .reduceMotion = false}.at(value.toReal()));
        viewport()->update();
    });
    connect(&m_model, &AppListModel::changed, this, &AppRowsView::followModel);
    connect(&m_items, &QAbstractItemModel::modelReset, this, &AppRowsView::followFocus);
}

bool AppRowsView::event(QEvent *event)
{
    if (UxAppearance::isChange(event)) {
        ScrollBarLook::apply(*this);
        viewport()->update();
    }
    return QListView::event(event);
}

void AppRowsView::followModel()
{
    const bool removing = m_model.phase().kind == AppListPhase::Case::removing;
    if (removing != m_effectActive)
        playEffect(removing);
    if (m_model.focused() != currentIndex().data(AppListItemModel::idRole).toString())
        followFocus();
}

// Keeps the keyboard's current row on the focused app, so that arrows continue from it.
void AppRowsView::followFocus()
{
    const QModelIndex index = m_model.focused() ? m_items.indexOf(*m_model.focused()) : QModelIndex();
    if (index == currentIndex())
        return;
    m_followingFocus = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_followingFocus = false;
}

void AppRowsView::playEffect(bool active)
{
    m_effectActive = active;
    m_effect.stop();
    const PluvoEffect effect {.active = active, .reduceMotion = UxAppearance::reduceMotion()};
    if (effect.reduceMotion) {
        m_delegate->setEffect(effect.end());
        viewport()->update();
        return;
    }
    m_delegate->setEffect(effect.at(0));
    m_effect.setEasingCurve(PluvoEffect::easing);
    m_effect.start();
}

void AppRowsView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    const QString id = current.data(AppListItemModel::idRole).toString();
    if (!m_followingFocus && !id.isEmpty() && m_model.focused() != id)
        m_model.focus(id);
}

void AppRowsView::toggle(const QModelIndex &index)
{
    if (!index.flags().testFlag(Qt::ItemIsUserCheckable))
        return;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    m_items.setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void AppRowsView::toggleProtection(const QModelIndex &index)
{
    const QString id = index.data(AppListItemModel::idRole).toString();
    if (id.isEmpty())
        return;
    Q_EMIT protectRequested(id, !index.data(AppListItemModel::protectedRole).toBool());
}

void AppRowsView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (index.data(AppListItemModel::idRole).toString().isEmpty()) {
        event->ignore();
        return;
    }
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : viewport()->mapToGlobal(visualRect(index).center());
    QMenu menu(this);
    QAction *protect = menu.addAction(ListWording::protectAction(index.data(AppListItemModel::protectedRole).toBool()));
    protect->setShortcut(protectKey);
    // The row is found again afterwards: the list may have changed while the menu was open.
    const QPersistentModelIndex row(index);
    if (menu.exec(at) == protect && row.isValid())
        toggleProtection(row);
    event->accept();
}

void AppRowsView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || index.data(AppListItemModel::hintRole).toBool()) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    switch (m_delegate->hitTest(visualRect(index), index, event->position().toPoint())) {
    case AppRowDelegate::Hit::checkbox:
        toggle(index);
        break;
    case AppRowDelegate::Hit::quit:
        Q_EMIT quitRequested(index.data(AppListItemModel::idRole).toString());
        break;
    case AppRowDelegate::Hit::row:
        setCurrentIndex(index);
        m_model.focus(index.data(AppListItemModel::idRole).toString());
        break;
    }
    event->accept();
}

// Presses do all the work; the list's own release, drag and double-click handling would start
// selections and editors that these rows do not have.
void AppRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void AppRowsView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool onControl = index.isValid()
        && m_delegate->hitTest(visualRect(index), index, event->position().toPoint()) != AppRowDelegate::Hit::row;
    viewport()->setCursor(onControl ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

void AppRowsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void AppRowsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        toggle(currentIndex());
        event->accept();
        return;
    }
    if (event->keyCombination() == protectKey[0]) {
        toggleProtection(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
