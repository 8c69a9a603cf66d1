#pragma once

#include "Design/UxColor.h"
#include "Design/UxFont.h"

#include <QLabel>

/// A plain-text label in one text style and one colour token, which takes its colour again when
/// the appearance changes.
class UxLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxLabel)

public:
    UxLabel(const QString &text, const QFont &font, const UxColor &color, QWidget *parent = nullptr);
    UxLabel(const QString &text, UxTextStyle style, const UxColor &color, QWidget *parent = nullptr);

    const UxColor &color() const { return m_color; }
    void setColor(const UxColor &color);

protected:
    bool event(QEvent *event) override;

private:
    void recolor();

    UxColor m_color;
};
