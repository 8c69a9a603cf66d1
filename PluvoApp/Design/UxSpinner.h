#pragma once

#include <QBasicTimer>
#include <QWidget>

/// An indeterminate progress indicator: twelve spokes that turn while the widget is shown, in
/// the three control sizes the window uses.
class UxSpinner final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxSpinner)

public:
    enum class Size { mini, small, regular };

    explicit UxSpinner(Size size, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Size m_size;
    int m_step = 0;
    QBasicTimer m_timer;
};
