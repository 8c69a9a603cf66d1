#pragma once

#include <QCheckBox>

/// The checkbox of a path line: a real check box (keyboard, accessibility) without a visible
/// label, painted as the window's check mark.
class PathCheckBox final : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PathCheckBox)

public:
    explicit PathCheckBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
};
