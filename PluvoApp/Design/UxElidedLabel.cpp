#include "Design/UxElidedLabel.h"

#include "Design/UxAppearance.h"

#include <QtMath>

namespace {
namespace Config {
constexpr int minimumWidth = 40;
}
} // namespace

UxElidedLabel::UxElidedLabel(
    const QString &text, const QFont &font, const UxColor &color, Qt::TextElideMode mode, QWidget *parent)
    : QLabel(text, parent)
    , m_fullText(text)
    , m_color(color)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    setToolTip(text);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    recolor();
}

QSize UxElidedLabel::sizeHint() const
{
    // The rounded advance can fall short of the exact one, and the metrics elide a text whose
    // advance equals the width: a little room over it keeps a text that fits whole.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_fullText)) + 2, fontMetrics().height()};
}

QSize UxElidedLabel::minimumSizeHint() const
{
    return {Config::minimumWidth, fontMetrics().height()};
}

bool UxElidedLabel::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        recolor();
    return QLabel::event(event);
}

void UxElidedLabel::resizeEvent(QResizeEvent *event)
{
    setText(fontMetrics().elidedText(m_fullText, m_mode, width()));
    QLabel::resizeEvent(event);
}

void UxElidedLabel::recolor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color.color());
    setPalette(palette);
}
