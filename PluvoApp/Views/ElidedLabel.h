#pragma once

#include "Design/UxColor.h"

#include <QLabel>

/// One line of text that gives way in the middle when space runs short (a long path keeps its
/// start and its end), in one colour token; the full text is the tooltip.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    ElidedLabel(const QString &text, const QFont &font, const UxColor &color, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    UxColor m_color;
};
