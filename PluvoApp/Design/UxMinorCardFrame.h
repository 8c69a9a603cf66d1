#pragma once

#include <QWidget>

/// A container that paints the minor card behind its children, over its whole rectangle.
class UxMinorCardFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxMinorCardFrame)

public:
    explicit UxMinorCardFrame(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
