/*
 * Shows a combo box as a compact control with a short label, while its list uses longer wording.
 * The constructor stores three things per item: the full label as text, the order as user data and
 * the short label under a role of its own. sizeHint() and paintEvent() read the short label, and
 * sort() and setSort() go through the user data. A choice by the user leaves as sortChosen(),
 * while setSort() stays silent.
 */
#include "Views/SortPicker.h"

#include "Design/UxAppearance.h"
#include "Design/UxColor.h"
#include "Design/UxFocusRing.h"
#include "Design/UxFont.h"
#include "Language/Lang.h"
#include "Views/FocusRing.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {
namespace Config {
constexpr qreal radius = 7;
constexpr qreal trackOpacity = 0.6;
constexpr int paddingX = 10;
constexpr int chevronWidth = 8;
constexpr int chevronGap = 6;
constexpr int height = 26; // as tall as the filter's segments
} // namespace Config

// What the closed control shows: the order alone, beside the filter.
QString shortLabel(ListSort sort)
{
    // Name order leaves the switch and shares the final return, which also catches a value outside
    // the enum.
    switch (sort) {
    case ListSort::name:
        break;
    case ListSort::size:
        return L(u"크기순"_s, u"Size"_s);
    case ListSort::lastUsed:
        return L(u"사용일순"_s, u"Last used"_s);
    }
    return L(u"이름순"_s, u"Name"_s);
}

// What the open list and screen readers say: on Linux the accessibility bridge names a combo box
// by its current text, so the text says what the control is for.
QString fullLabel(ListSort sort)
{
    switch (sort) {
    case ListSort::name:
        break;
    case ListSort::size:
        return L(u"크기순으로 정렬"_s, u"Sort by size"_s);
    case ListSort::lastUsed:
        return L(u"마지막 사용순으로 정렬"_s, u"Sort by last use"_s);
    }
    return L(u"이름순으로 정렬"_s, u"Sort by name"_s);
}

// One past Qt::UserRole, where addItem() keeps the order itself, so neither overwrites the other.
constexpr int shortRole = Qt::UserRole + 1;
} // namespace

SortPicker::SortPicker(QWidget *parent)
    : QComboBox(parent)
{
    for (ListSort sort : {ListSort::name, ListSort::size, ListSort::lastUsed}) {
        addItem(fullLabel(sort), int(sort));
        setItemData(count() - 1, shortLabel(sort), shortRole);
    }
    setFont(uxFont(UxTextStyle::callout, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(L(u"정렬"_s, u"Sort by"_s));
    setAccessibleDescription(L(u"앱 목록의 순서: 이름, 크기(큰 것부터), 마지막 사용(오래된 것부터)"_s,
        u"The order of the apps: by name, by size (largest first) or by last use (oldest first)"_s));
    // activated comes from the user's choice and not from setCurrentIndex(), and it also comes
    // when the current item is chosen again. The index is already updated by then, so sort()
    // returns the new order.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT sortChosen(sort()); });
}

ListSort SortPicker::sort() const
{
    return ListSort(currentData().toInt());
}

void SortPicker::setSort(ListSort sort)
{
    // Keeps currentIndexChanged and the combo box's other signals from going out while the window
    // sets the order.
    const QSignalBlocker quiet(this);
    setCurrentIndex(findData(int(sort)));
}

QSize SortPicker::sizeHint() const
{
    // Measures every short label, not just the current one, so the control keeps its width when
    // the order changes. A widest label of 60 gives 60 + 20 + 6 + 8 = 94.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fontMetrics().horizontalAdvance(itemData(i, shortRole).toString()));
    return {widest + 2 * Config::paddingX + Config::chevronGap + Config::chevronWidth, Config::height};
}

QSize SortPicker::minimumSizeHint() const
{
    return sizeHint();
}

bool SortPicker::event(QEvent *event)
{
    if (UxAppearance::isChange(event))
        update();
    return QComboBox::event(event);
}

void SortPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor track = uxLine().color();
    track.setAlphaF(Config::trackOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), Config::radius, Config::radius);

    // Takes off the same paddings, gap and chevron that sizeHint() adds, so at 94 pixels the text
    // gets exactly 60. The two sums must change together.
    const QRect text
        = rect().adjusted(Config::paddingX, 0, -(Config::paddingX + Config::chevronGap + Config::chevronWidth), 0);
    const QString shortText = itemData(currentIndex(), shortRole).toString();
    painter.setPen(uxInk().color());
    painter.setFont(font());
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(shortText, Qt::ElideRight, text.width()));

    // A small downward chevron: the list opens below.
    const qreal right = width() - Config::paddingX;
    const qreal middle = height() / 2.0;
    QPainterPath chevron;
    // At 94 by 26 the points are (76, 11), (80, 15) and (84, 11), which starts the chevron 6
    // pixels after the text area.
    chevron.moveTo(right - Config::chevronWidth, middle - 2);
    chevron.lineTo(right - Config::chevronWidth / 2.0, middle + 2);
    chevron.lineTo(right, middle - 2);
    painter.setPen(QPen(uxMuted().color(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
    if (UxFocusRing::shows(this))
        FocusRing::paint(painter, rect());
}
