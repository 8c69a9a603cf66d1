#pragma once

#include <QPushButton>

class QGraphicsDropShadowEffect;

/// A push button drawn in one of the three button styles: primary (inverted ink), secondary
/// (card with a hairline) or accent (accent fill with a soft accent shadow).
class UxButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxButton)

public:
    enum class Style { primary, secondary, accent };

    UxButton(Style style, const QString &text, QWidget *parent = nullptr);

    Style style() const { return m_style; }

    /// The pressed value of the style while pressed, whether enabled or not; otherwise 1 when
    /// enabled and 0.4 when disabled.
    static qreal opacity(Style style, bool pressed, bool enabled);
    static qreal pressedOpacity(Style style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateShadow();

    Style m_style;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};
