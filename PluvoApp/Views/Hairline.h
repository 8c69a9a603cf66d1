#pragma once

#include <QWidget>

/// A one-point divider in the line colour, across (horizontal) or down (vertical) its parent.
class Hairline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Hairline)

public:
    explicit Hairline(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
