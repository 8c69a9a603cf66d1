#pragma once

#include <QWidget>

/// The title mark beside the window title, filled with the accent colour.
class TitleMark final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleMark)

public:
    static constexpr int side = 18;

    explicit TitleMark(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
