/*
 * Draws the rows and answers where their parts lie. `layout()` works out the rectangles from the
 * row's rectangle and its model data, and painting, hit testing and `controlRect()` all go through
 * it, so a click lands on what was drawn. The delegate stores no data about single rows; the one
 * thing it keeps is the removal effect's state, shared by the rows that take part. The hint row is
 * the exception to the layout: it is centred text without controls.
 */
#include "Views/AppRowDelegate.h"

#include "Design/UxColor.h"
#include "Design/UxFont.h"
#include "Language/Lang.h"
#include "Views/AppIconCache.h"
#include "Views/AppListItemModel.h"
#include "Views/CheckMark.h"
#include "Views/NeutralAppGlyph.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int paddingX = 14;
constexpr int paddingY = 8;
constexpr int spacing = 10;
constexpr int iconSide = AppIconCache::side;
constexpr int lineSpacing = 2;
constexpr int statusSpacing = 6;
constexpr int minimumGap = 8;
constexpr int hintPaddingY = 16;
constexpr qreal focusedOpacity = 0.5;
// Widens the clickable area on each side of the checkbox without changing what is drawn.
constexpr int checkboxSlop = 4;
} // namespace Config

// Measuring and painting both take their fonts from these three helpers. If the two used different
// fonts, texts would be cut too early and the "Quit" area would miss its word.
QFont nameFont()
{
    return uxFont(UxTextStyle::body);
}

QFont statusFont()
{
    return uxFont(UxTextStyle::caption);
}

QFont sizeFont()
{
    return uxFont(UxTextStyle::callout);
}

} // namespace

AppRowDelegate::AppRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QString AppRowDelegate::quitText()
{
    return L(u"종료"_s, u"Quit"_s);
}

QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int text = QFontMetrics(nameFont()).height() + Config::lineSpacing + QFontMetrics(statusFont()).height();
    const int row = 2 * Config::paddingY + std::max(Config::iconSide, text) + 1;
    // The hint row shares the app rows' height so that the list can use uniform sizes.
    const int hint = 2 * Config::hintPaddingY + QFontMetrics(statusFont()).height();
    return {option.rect.width(), std::max(row, hint)};
}

// Places the parts from the left (checkbox, icon, texts) and the size from the right; the texts
// get what remains between. It reads the size, status and running roles, so a change in any of
// them can move the parts.
AppRowDelegate::Layout AppRowDelegate::layout(const QRect &rowRect, const QModelIndex &index) const
{
    Layout result;
    const QRectF content
        = QRectF(rowRect).adjusted(Config::paddingX, Config::paddingY, -Config::paddingX, -Config::paddingY - 1);
    const qreal midY = content.center().y();
    qreal x = content.left();
    result.checkbox = QRectF(x, midY - CheckMark::side / 2, CheckMark::side, CheckMark::side);
    x += CheckMark::side + Config::spacing;
    result.icon = QRectF(x, midY - Config::iconSide / 2.0, Config::iconSide, Config::iconSide);
    x += Config::iconSide + Config::spacing;

    const QString size = index.data(AppListItemModel::sizeRole).toString();
    // Without a size the width is 0 and the texts may run almost to the right edge. In a row whose
    // content ends at 286 they stop at 278; a size 50 wide moves that to 228.
    const qreal sizeWidth = size.isEmpty() ? 0 : QFontMetricsF(sizeFont()).horizontalAdvance(size);
    result.size = QRectF(content.right() - sizeWidth, content.top(), sizeWidth, content.height());
    const qreal textRight = result.size.left() - Config::minimumGap;

    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF statusMetrics(statusFont());
    const qreal textHeight = nameMetrics.height() + Config::lineSpacing + statusMetrics.height();
    const qreal top = midY - textHeight / 2;
    // In a very narrow pane the right limit can fall left of the text's start; the width is then 0
    // rather than negative.
    result.name = QRectF(x, top, std::max(0.0, textRight - x), nameMetrics.height());
    const QString status = index.data(AppListItemModel::statusRole).toString();
    const qreal statusTop = top + nameMetrics.height() + Config::lineSpacing;
    // The status rectangle is just as wide as its text, up to the limit, since "Quit" follows
    // directly after it. A status from 70 to 150 puts "Quit" at 156.
    const qreal statusWidth = std::min(statusMetrics.horizontalAdvance(status), std::max(0.0, textRight - x));
    result.status = QRectF(x, statusTop, statusWidth, statusMetrics.height());
    // For an app that is not running the rectangle stays empty, which is how the other methods
    // know that there is no link.
    if (index.data(AppListItemModel::runningRole).toBool()) {
        const qreal quitX = result.status.right() + Config::statusSpacing;
        result.quit = QRectF(quitX, statusTop, statusMetrics.horizontalAdvance(quitText()), statusMetrics.height());
    }
    return result;
}

AppRowDelegate::Hit AppRowDelegate::hitTest(const QRect &rowRect, const QModelIndex &index, const QPoint &pos) const
{
    // The hint has no controls, so any point on it counts as the row.
    if (index.data(AppListItemModel::hintRole).toBool())
        return Hit::row;
    const Layout geometry = layout(rowRect, index);
    const qreal slop = Config::checkboxSlop;
    // Tested first, so the checkbox wins if the widened areas ever meet. Its left edge is at 14,
    // so a click from 10 on counts.
    if (geometry.checkbox.adjusted(-slop, -slop, slop, slop).contains(pos))
        return Hit::checkbox;
    // The check for empty has to come first: an empty rectangle at the origin, grown by 2 on each
    // side, would become a real one of 4 by 4 and catch clicks near the view's corner.
    if (!geometry.quit.isEmpty() && geometry.quit.adjusted(-2, -2, 2, 2).contains(pos))
        return Hit::quit;
    return Hit::row;
}

QRectF AppRowDelegate::controlRect(Hit control, const QRect &rowRect, const QModelIndex &index) const
{
    if (index.data(AppListItemModel::hintRole).toBool())
        return {};
    // Gives the rectangles as drawn, without the margins that `hitTest()` adds, so their centres
    // lie on the controls themselves.
    const Layout geometry = layout(rowRect, index);
    switch (control) {
    case Hit::checkbox:
        return geometry.checkbox;
    case Hit::quit:
        return geometry.quit;
    case Hit::row:
        break;
    }
    return {};
}

void AppRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses the same painter for the other rows, so font and pen must be put back on both
    // ways out.
    painter->save();
    if (index.data(AppListItemModel::hintRole).toBool()) {
        paintHint(*painter, option.rect, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    if (index.data(AppListItemModel::focusedRole).toBool()) {
        QColor focused = uxLine().color();
        focused.setAlphaF(Config::focusedOpacity);
        painter->fillRect(option.rect, focused);
    }
    // Drawn after the focus background, which would otherwise tint it. `QRect::bottom()` is the
    // last pixel row inside the rectangle, the one that `layout()` keeps free.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), uxLine().color());

    const Layout geometry = layout(option.rect, index);
    const bool checkable = index.flags().testFlag(Qt::ItemIsUserCheckable);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    CheckMark::paint(*painter, geometry.checkbox, checked, checkable);
    paintIcon(*painter, geometry.icon, index);

    painter->setFont(nameFont());
    painter->setPen(uxInk().color());
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(geometry.name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(nameFont()).elidedText(name, Qt::ElideRight, geometry.name.width()));

    // The role carries the enum as a number. A missing value would read as 0, which is the accent
    // colour.
    const auto statusColor = AppListItemModel::StatusColor(index.data(AppListItemModel::statusColorRole).toInt());
    painter->setFont(statusFont());
    switch (statusColor) {
    case AppListItemModel::StatusColor::accent:
        painter->setPen(uxAccent().color());
        break;
    case AppListItemModel::StatusColor::neutral:
        painter->setPen(uxBody().color());
        break;
    case AppListItemModel::StatusColor::faint:
        painter->setPen(uxFaint().color());
        break;
    }
    const QString status = index.data(AppListItemModel::statusRole).toString();
    // The rectangle is exactly as wide as a status that fits, so a tiny rounding difference could
    // shorten it with an ellipsis. One more pixel prevents that.
    painter->drawText(geometry.status, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(statusFont()).elidedText(status, Qt::ElideRight, geometry.status.width() + 1));
    if (!geometry.quit.isEmpty()) {
        // A link like the window's others: accent-coloured.
        painter->setFont(statusFont());
        painter->setPen(uxAccent().color());
        painter->drawText(geometry.quit, Qt::AlignLeft | Qt::AlignVCenter, quitText());
    }

    painter->setFont(sizeFont());
    painter->setPen(uxMuted().color());
    painter->drawText(
        geometry.size, Qt::AlignRight | Qt::AlignVCenter, index.data(AppListItemModel::sizeRole).toString());
    painter->restore();
}

// An icon at rest is drawn directly, with the neutral glyph in place of a missing one. During a
// removal the effect draws it instead.
void AppRowDelegate::paintIcon(QPainter &painter, const QRectF &rect, const QModelIndex &index) const
{
    QPixmap icon = index.data(AppListItemModel::iconRole).value<QPixmap>();
    const bool pluvoing = index.data(AppListItemModel::pluvoingRole).toBool();
    if (!pluvoing) {
        if (icon.isNull())
            NeutralAppGlyph::paint(painter, rect);
        else
            painter.drawPixmap(rect.toRect(), icon);
        return;
    }
    // The effect works on a pixmap, so the glyph is first rendered into one, at the device's pixel
    // ratio to stay sharp on dense screens.
    if (icon.isNull())
        icon = NeutralAppGlyph::pixmap(rect.size().toSize(), painter.device()->devicePixelRatioF());
    // The state is the same for each row that takes part, so their icons leave in step.
    // `setEffect()` only stores it, and the change shows when the rows are next painted.
    PluvoEffect::paint(painter, rect, icon, m_effect);
}

void AppRowDelegate::paintHint(QPainter &painter, const QRect &rect, const QString &text) const
{
    painter.setFont(statusFont());
    painter.setPen(uxFaint().color());
    painter.drawText(rect, Qt::AlignCenter, text);
}
