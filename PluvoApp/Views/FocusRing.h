#pragma once

#include <QWidget>

class QPainter;

/// The visible mark of keyboard focus, in the one style of `UxFocusRing`. Views that paint
/// themselves call `paint()`; any other focusable area gets one with `attach()`, which lays a ring
/// over it while it has focus that the keyboard gave.
class FocusRing final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusRing)

public:
    static void paint(QPainter &painter, const QRect &around);
    /// Shows a ring over `target` whenever it has focus that the keyboard gave.
    static FocusRing *attach(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusRing(QWidget *target);

    QWidget *m_target;
};
