#pragma once

#include <QPushButton>

/// One segment of a segmented picker: a checkable button whose checked state is drawn as the
/// raised segment.
class SegmentButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentButton)

public:
    explicit SegmentButton(QWidget *parent = nullptr);

    static constexpr int height = 26;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
