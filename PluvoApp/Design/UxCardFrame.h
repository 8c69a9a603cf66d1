#pragma once

#include <QWidget>

/// A container that paints the card behind its children; the padding inside the card is the
/// layout's business. The card's hard shadow lies outside the card: either inside this widget,
/// whose contents margins then keep children off it, or on the parent widget, so that the card
/// itself fills the place the parent's layout gives it (the parent must leave that area to it).
class UxCardFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxCardFrame)

public:
    enum class Shadow { inside, onParent };

    explicit UxCardFrame(QWidget *parent = nullptr, Shadow shadow = Shadow::inside);

    /// Where the card itself lies in the widget, without its shadow.
    QRectF cardRect() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateShadowOnParent();

    Shadow m_shadow;
};
