#pragma once

#include <QTimer>
#include <QWidget>

/// An indeterminate progress indicator: a turning arc in the muted colour, in the three control
/// sizes the window uses. It turns only while visible.
class Spinner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Spinner)

public:
    enum class Size { mini = 10, small = 16, regular = 32 };

    explicit Spinner(Size size, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
};
