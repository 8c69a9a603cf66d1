#pragma once

#include "Design/PluvoEffect.h"

#include <QStyledItemDelegate>

/// Paints one row of the app list: checkbox, icon, name over the status line, size; "Quit" on
/// running rows; the focused row's background and the divider under every row. Rows are only
/// painted, never built as widgets, so a list of a thousand apps stays cheap.
class AppRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppRowDelegate)

public:
    /// What a point in a row stands for.
    enum class Hit { row, checkbox, quit };

    explicit AppRowDelegate(QObject *parent = nullptr);

    static QString quitText();

    /// Where the icons of picked apps stand in their removal effect.
    void setEffect(PluvoEffect::State state) { m_effect = state; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    Hit hitTest(const QRect &rowRect, const QModelIndex &index, const QPoint &pos) const;
    /// Where the checkbox or the "Quit" link of a row lies; empty for the row itself or a link
    /// the row does not show.
    QRectF controlRect(Hit control, const QRect &rowRect, const QModelIndex &index) const;

private:
    struct Layout {
        QRectF checkbox;
        QRectF icon;
        QRectF name;
        QRectF status;
        QRectF quit;
        QRectF size;
    };
    Layout layout(const QRect &rowRect, const QModelIndex &index) const;
    void paintHint(QPainter &painter, const QRect &rect, const QString &text) const;
    void paintIcon(QPainter &painter, const QRectF &rect, const QModelIndex &index) const;

    PluvoEffect::State m_effect;
};
