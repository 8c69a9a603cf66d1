/*
 * A plain-text label that keeps its light and dark pair and writes the resolved value into its
 * palette when built, recoloured or told of an appearance change.
 */
#include "Design/UxLabel.h"

#include "Design/UxAppearance.h"

UxLabel::UxLabel(const QString &text, const QFont &font, const UxColor &color, QWidget *parent)
    : QLabel(text, parent)
    , m_color(color)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    recolor();
}

UxLabel::UxLabel(const QString &text, UxTextStyle style, const UxColor &color, QWidget *parent)
    : UxLabel(text, uxFont(style), color, parent)
{ }

void UxLabel::setColor(const UxColor &color)
{
    // Stored as a pair, so later appearance changes use the new colour too.
    m_color = color;
    recolor();
}

bool UxLabel::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        recolor();
    return QLabel::event(event);
}

void UxLabel::recolor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color.color());
    setPalette(palette);
}
