#pragma once

#include "Design/UxColor.h"
#include "Design/UxFont.h"

#include <QLabel>

#include <array>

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

    /// The height of the lines drawn at `width`, kept for the last widths asked: a layout asks
    /// every wrapped label again on every pass, and a list of hundreds of them would shape all
    /// their text each time.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void recolor();
    QRect textArea(const QRect &area) const;
    int measure(int width) const;

    /// What a height was measured for; any change of it measures again.
    struct Measured {
        int width = -1;
        QString text;
        QFont font;
        bool wordWrap = false;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        QMargins contents;
        int height = 0;
    };

    UxColor m_color;
    mutable std::array<Measured, 2> m_measured;
    mutable size_t m_nextMeasured = 0;
};
