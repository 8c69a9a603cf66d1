#pragma once

#include "Design/UxColor.h"

#include <QPushButton>

/// A button that reads as a link: its text alone, in a colour token, underlined while hovered.
class UxLinkButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxLinkButton)

public:
    UxLinkButton(const QString &text, const QFont &font, const UxColor &color, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    UxColor m_color;
};
