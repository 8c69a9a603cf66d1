#include "Views/AppRowsView.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "Language/ResetWording.h"
#include "Model/AppListModel.h"
#include "Views/AppListItemModel.h"
#include "Views/AppRowDelegate.h"
#include "Views/AppRowsAccessible.h"
#include "Views/FocusRing.h"
#include "Views/ScrollBarLook.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

const QKeySequence AppRowsView::protectKey(Qt::CTRL | Qt::Key_P);
const QKeySequence AppRowsView::resetKey(Qt::CTRL | Qt::Key_R);

AppRowsView::AppRowsView(AppListModel &model, AppListItemModel &items, QWidget *parent)
    : QListView(parent)
    , m_model(model)
    , m_items(items)
    , m_delegate(new AppRowDelegate(this))
{
    // Before the items are set: with assistive technology listening, setting them already asks
    // for the list's interface, and Qt's own would be kept for good. Setting them resets the
    // view, which is when ours is made, reading the items already in place.
    AppRowsAccessible::install();
    setModel(&m_items);
    setAccessibleName(L(u"앱 목록"_s, u"Apps"_s));
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
    connect(&m_items, &AppListItemModel::refreshed, this, &AppRowsView::followModel);
    connect(&m_items, &QAbstractItemModel::modelReset, this, &AppRowsView::followRows);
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

// A new set of rows (another filter, a search) is shown from its top, or around the focused app
// when it is among them; an offset kept from the old rows would cut the first row in half.
void AppRowsView::followRows()
{
    scrollToTop();
    followFocus();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

// Keeps the keyboard's current row on the focused app, so that arrows continue from it. When
// the focus goes (unpicking the focused app clears it) the current row stays where it is.
void AppRowsView::followFocus()
{
    if (!m_model.focused())
        return;
    const QModelIndex index = m_items.indexOf(*m_model.focused());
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

void AppRowsView::toggleRow(const QModelIndex &index)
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

void AppRowsView::resetRow(const QModelIndex &index)
{
    const QString id = index.data(AppListItemModel::idRole).toString();
    if (!id.isEmpty())
        Q_EMIT resetRequested(id);
}

void AppRowsView::focusRow(const QModelIndex &index, Qt::FocusReason reason)
{
    const QString id = index.data(AppListItemModel::idRole).toString();
    if (id.isEmpty())
        return;
    // The row becomes current quietly, so that the app is focused once, here.
    m_followingFocus = true;
    setCurrentIndex(index);
    m_followingFocus = false;
    setFocus(reason);
    if (m_model.focused() != id)
        m_model.focus(id);
}

void AppRowsView::quitRow(const QModelIndex &index)
{
    if (index.data(AppListItemModel::runningRole).toBool())
        Q_EMIT quitRequested(index.data(AppListItemModel::idRole).toString());
}

// The hint after the rows is not a place for the keyboard: End, Page Down and Down stop at the
// last app.
QModelIndex AppRowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QListView::moveCursor(action, modifiers);
    if (!next.data(AppListItemModel::hintRole).toBool())
        return next;
    const int apps = m_items.appCount();
    return apps > 0 ? m_items.index(apps - 1) : QModelIndex();
}

// "Quit" on a running app, and protecting on every app. The row is found again when an action
// is chosen: the list may have changed while the menu was open.
void AppRowsView::showRowMenu(const QModelIndex &index, const QPoint &globalPos)
{
    if (index.data(AppListItemModel::idRole).toString().isEmpty())
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(index.data(Qt::DisplayRole).toString());
    const QPersistentModelIndex row(index);
    QAction *first = nullptr;
    if (index.data(AppListItemModel::runningRole).toBool()) {
        first = menu->addAction(AppRowDelegate::quitText());
        connect(first, &QAction::triggered, this, [this, row] { quitRow(row); });
    }
    QAction *protect
        = menu->addAction(ListWording::protectAction(index.data(AppListItemModel::protectedRole).toBool()));
    protect->setShortcut(protectKey);
    connect(protect, &QAction::triggered, this, [this, row] {
        if (row.isValid())
            toggleProtection(row);
    });
    QAction *reset = menu->addAction(ResetWording::action());
    reset->setShortcut(resetKey);
    connect(reset, &QAction::triggered, this, [this, row] {
        if (row.isValid())
            resetRow(row);
    });
    if (!first)
        first = protect;
    menu->popup(globalPos, first);
    menu->setActiveAction(first);
}

void AppRowsView::contextMenuEvent(QContextMenuEvent *event)
{
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = fromKeyboard ? currentIndex() : indexAt(event->pos());
    const QPoint at = fromKeyboard ? viewport()->mapToGlobal(visualRect(index).center()) : event->globalPos();
    showRowMenu(index, at);
    event->accept();
}

void AppRowsView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (!UxFocusRing::shows(this))
        return;
    // The keyboard's place: the current row, or the whole list before there is one.
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    FocusRing::paint(painter, current.isValid() ? visualRect(current) : viewport()->rect());
}

void AppRowsView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    viewport()->update();
}

void AppRowsView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    viewport()->update();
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
        toggleRow(index);
        break;
    case AppRowDelegate::Hit::quit:
        quitRow(index);
        break;
    case AppRowDelegate::Hit::row:
        focusRow(index, Qt::MouseFocusReason);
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

void AppRowsView::keyboardSearch(const QString &search)
{
    QListView::keyboardSearch(search);
    if (search.isEmpty())
        m_typeAhead.invalidate();
    else
        m_typeAhead.start();
}

void AppRowsView::keyPressEvent(QKeyEvent *event)
{
    // Typing a name never changes a pick: a Space while a name is typed is part of it.
    const bool typing = m_typeAhead.isValid() && !m_typeAhead.hasExpired(QApplication::keyboardInputInterval());
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && typing) {
        keyboardSearch(event->text());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        toggleRow(currentIndex());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QModelIndex current = currentIndex();
        showRowMenu(current, viewport()->mapToGlobal(visualRect(current).center()));
        event->accept();
        return;
    }
    if (event->keyCombination() == protectKey[0]) {
        toggleProtection(currentIndex());
        event->accept();
        return;
    }
    if (event->keyCombination() == resetKey[0]) {
        resetRow(currentIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
