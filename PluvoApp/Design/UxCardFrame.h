#pragma once

#include <QWidget>

/// A container that paints the card behind its children. Its contents margins keep children off
/// the shadow; the padding inside the card is the layout's business.
class UxCardFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxCardFrame)

public:
    explicit UxCardFrame(QWidget *parent = nullptr);

    /// Where the card itself lies in the widget, without its shadow.
    QRectF cardRect() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
