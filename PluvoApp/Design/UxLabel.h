#pragma once

#include "Design/UxColor.h"
#include "Design/UxFont.h"

#include <QLabel>

/// A plain-text label in one text style and one colour token, which takes its colour again when
/// the appearance changes. A label that wraps never breaks the product's name across lines and
/// never leaves one word alone on its last line; its text stays as given.
class UxLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UxLabel)

public:
    UxLabel(const QString &text, const QFont &font, const UxColor &color, QWidget *parent = nullptr);
    UxLabel(const QString &text, UxTextStyle style, const UxColor &color, QWidget *parent = nullptr);

    const UxColor &color() const { return m_color; }
    void setColor(const UxColor &color);

    /// The text as a wrapping label lays it out: the same words, with no break inside the
    /// product's name or before the last word.
    static QString keptTogether(const QString &text);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void recolor();
    QRect textArea(const QRect &area) const;

    UxColor m_color;
};
