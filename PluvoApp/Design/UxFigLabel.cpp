/*
 * A caption label that writes the muted colour into its own palette when built and again after
 * each appearance change, since a palette holds a resolved colour.
 */
#include "Design/UxFigLabel.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFont.h"

#include <QFontDatabase>

namespace {
namespace Config {
constexpr qreal letterSpacing = 0.8;
}
} // namespace

UxFigLabel::UxFigLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setFont(figFont());
    setTextFormat(Qt::PlainText);
    recolor();
}

QFont UxFigLabel::figFont()
{
    // Only the size and weight come from the caption style; taking its whole font would lose the
    // fixed-pitch family.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont caption = uxFont(UxTextStyle::caption, QFont::DemiBold);
    font.setPixelSize(caption.pixelSize());
    font.setWeight(caption.weight());
    font.setLetterSpacing(QFont::AbsoluteSpacing, Config::letterSpacing);
    return font;
}

bool UxFigLabel::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        recolor();
    return QLabel::event(event);
}

void UxFigLabel::recolor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, uxMuted().color());
    setPalette(palette);
}
