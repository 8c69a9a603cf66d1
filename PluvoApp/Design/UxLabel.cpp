/*
 * Shows plain text in a colour that is resolved again on appearance changes. Without word wrap,
 * measuring and painting are left to QLabel. With it, measure() and paintEvent() both pass the
 * text through keptTogether() and textArea() with the same flags, and they must stay in step or
 * lines get cut off. Heights go through a small cache in heightForWidth(), which sizeHint() uses
 * too.
 */
#include "Design/UxLabel.h"

#include "Design/UxAppearance.h"

#include <QPainter>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr QChar noBreak = u'\u00A0';
const auto productName = u"Trellow Pluvo"_s;
} // namespace Config
} // namespace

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
    // Setting a changed palette sends a palette change, so event() calls this once more; the
    // second palette is equal and the loop ends.
    setPalette(palette);
}

QString UxLabel::keptTogether(const QString &text)
{
    QString shown = text;
    shown.replace(Config::productName, QString(Config::productName).replace(u' ', Config::noBreak));
    // The last word goes to the next line with the one before it, never alone.
    qsizetype end = shown.size();
    // Trailing spaces are skipped, or the space found below would be one with no word after it.
    while (end > 0 && shown.at(end - 1).isSpace())
        --end;
    const qsizetype last = end > 0 ? shown.lastIndexOf(u' ', end - 1) : -1;
    // Joins only if an ordinary space is left earlier, so that the line can still break: "Remove
    // the app" breaks only after "Remove", while "Remove app" stays as it is.
    if (last > 0 && shown.left(last).contains(u' '))
        shown[last] = Config::noBreak;
    return shown;
}

QRect UxLabel::textArea(const QRect &area) const
{
    return area.marginsRemoved(contentsMargins()).adjusted(margin(), margin(), -margin(), -margin());
}

int UxLabel::heightForWidth(int width) const
{
    const auto same = [&](const Measured &measured) {
        return measured.width == width && measured.wordWrap == wordWrap() && measured.margin == margin()
            && measured.indent == indent() && measured.alignment == alignment()
            && measured.contents == contentsMargins() && measured.text == text() && measured.font == font();
    };
    for (const Measured &measured : m_measured) {
        if (same(measured))
            return measured.height;
    }
    // The two slots are overwritten in turn, so a third distinct width drops the older entry.
    Measured &slot = m_measured[m_nextMeasured];
    m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    slot = {width, text(), font(), wordWrap(), margin(), indent(), alignment(), contentsMargins(), measure(width)};
    return slot.height;
}

// A wrapping label is laid out and drawn from the text kept together, so that its height is
// that of the lines it draws.
int UxLabel::measure(int width) const
{
    if (!wordWrap())
        return QLabel::heightForWidth(width);
    // The height is practically unbounded, so only the width limits the lines.
    const QRect area = textArea(QRect(0, 0, width, QWIDGETSIZE_MAX));
    const int lines = fontMetrics()
                          .boundingRect(QRect(area.topLeft(), QSize(area.width(), QWIDGETSIZE_MAX)),
                              int(alignment()) | Qt::TextWordWrap, keptTogether(text()))
                          .height();
    // Adds back the vertical margins that textArea() took off.
    return lines + contentsMargins().top() + contentsMargins().bottom() + 2 * margin();
}

QSize UxLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    if (!wordWrap())
        return hint;
    // The joined words can wrap into a different number of lines than QLabel counted, so only its
    // width is kept.
    return {hint.width(), heightForWidth(hint.width())};
}

void UxLabel::paintEvent(QPaintEvent *event)
{
    if (!wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, textArea(rect()), int(alignment()) | Qt::TextWordWrap, palette(), isEnabled(),
        keptTogether(text()), foregroundRole());
}
