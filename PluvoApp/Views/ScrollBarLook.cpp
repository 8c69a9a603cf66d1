/*
 * Puts a vertical scroll bar over the content it scrolls by giving the bar a style of its own.
 * apply() attaches one style object to the bar, and from then on Qt asks that object for the
 * sizes, the handle's geometry and the drawing. What the style does not handle goes on to
 * QProxyStyle. Drawing takes the handle from subControlRect(), which also answers Qt's mouse hit
 * tests, so the two share one calculation.
 */
#include "Views/ScrollBarLook.h"

#include "Design/UxColor.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

using namespace Qt::StringLiterals;

namespace {

namespace Config {
constexpr int handleMargin = 2;
constexpr int handleRadius = 3;
constexpr int handleMinimum = 24;
const auto styleName = u"overlayBarStyle"_s;
} // namespace Config

// A thin handle on a clear track, with no arrows, lying over the content as the platform's
// overlay scroll bars do rather than in a gutter of its own: the rows and their dividers run to
// the pane's edge whether the bar shows or not. Colours are read when drawn, so the bar follows
// the appearance.
class OverlayBarStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // The overlap equals the extent, so the scroll area takes back the full 10 pixels and
        // reserves no gutter. Changing one without the other would bring a strip back beside the
        // content.
        switch (metric) {
        case PM_ScrollBarExtent:
        case PM_ScrollView_ScrollBarOverlap:
            return ScrollBarLook::extent;
        case PM_ScrollBarSliderMin:
            return Config::handleMinimum;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
        const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || bar->orientation != Qt::Vertical)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect track = bar->rect;
        const int range = bar->maximum - bar->minimum;
        // The handle takes the share of the track that one page has of the whole: track 300, page
        // 300 and range 900 give 300 * 300 / 1200 = 75. A range of 29700 would give 3, which is
        // raised to 24. The product is widened to 64 bits before dividing. With nothing to scroll,
        // the handle fills the track.
        const int length = range <= 0
            ? track.height()
            : std::clamp(int(qint64(track.height()) * bar->pageStep / (range + bar->pageStep)), Config::handleMinimum,
                track.height());
        // Only the track left over by the handle is travelled: in the first example 225 pixels, so
        // position 300 of 900 puts the top at 75.
        const int top = sliderPositionFromValue(
            bar->minimum, bar->maximum, bar->sliderPosition, track.height() - length, bar->upsideDown);
        const QRect handle(track.left(), track.top() + top, track.width(), length);
        switch (part) {
        case SC_ScrollBarSlider:
            return handle;
        case SC_ScrollBarGroove:
            return track;
        case SC_ScrollBarSubPage:
            // QRect includes both corners, hence the one-pixel steps here and below that keep the
            // page areas off the handle.
            return QRect(track.topLeft(), QPoint(track.right(), handle.top() - 1));
        case SC_ScrollBarAddPage:
            return QRect(QPoint(track.left(), handle.bottom() + 1), track.bottomRight());
        default:
            return {};
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (control != CC_ScrollBar || qstyleoption_cast<const QStyleOptionSlider *>(option) == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The inset leaves 6 of the 10 pixels, so a radius of 3 rounds the ends fully.
        const QRect handle
            = subControlRect(control, option, SC_ScrollBarSlider, widget)
                  .adjusted(Config::handleMargin, Config::handleMargin, -Config::handleMargin, -Config::handleMargin);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(uxFaint().color());
        painter->drawRoundedRect(handle, Config::handleRadius, Config::handleRadius);
        painter->restore();
    }
};

} // namespace

namespace ScrollBarLook {

void apply(QAbstractScrollArea &area)
{
    QScrollBar *bar = area.verticalScrollBar();
    // The name marks a bar already styled, so a repeated call only repaints. The style is made the
    // bar's child because setStyle() does not take ownership.
    if (!bar->findChild<QProxyStyle *>(Config::styleName, Qt::FindDirectChildrenOnly)) {
        auto *style = new OverlayBarStyle;
        style->setObjectName(Config::styleName);
        style->setParent(bar);
        bar->setStyle(style);
    }
    bar->update();
}

} // namespace ScrollBarLook
