/*
 * Works out how an icon looks at one moment of its removal and draws it that way. at() asks end()
 * for the rest states of both values of `active` and blends them with lerp() along the easing
 * curve; paint() applies such a State to a painter. The caller supplies the progress, so nothing
 * here keeps time. A blur above 0 is computed again in each paint, on a copy of the pixmap.
 */
#include "Design/PluvoEffect.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

namespace Config {
constexpr qreal activeScale = 0.55;
constexpr qreal activeBlur = 9;
constexpr qreal activeOffsetY = -8;
constexpr int boxPasses = 3;
} // namespace Config

// One horizontal box-blur pass of the given radius over premultiplied pixels, edges clamped.
void boxBlurRows(QImage &image, int radius)
{
    const int width = image.width();
    const int window = 2 * radius + 1;
    // The row is overwritten while the window still needs its old values, so the sums read from
    // this copy.
    std::vector<QRgb> line(width);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::copy(row, row + width, line.begin());
        int sum[4] = {};
        const auto add = [&](int x, int sign) {
            const QRgb pixel = line[std::clamp(x, 0, width - 1)];
            sum[0] += sign * qAlpha(pixel);
            sum[1] += sign * qRed(pixel);
            sum[2] += sign * qGreen(pixel);
            sum[3] += sign * qBlue(pixel);
        };
        // Fills the window around x = 0: radius 1 takes pixels -1, 0 and 1, clamped to 0, 0 and 1.
        // After that one pixel enters and one leaves per step, whatever the radius.
        for (int x = -radius; x <= radius; ++x)
            add(x, 1);
        for (int x = 0; x < width; ++x) {
            row[x] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(x + radius + 1, 1);
            add(x - radius, -1);
        }
    }
}

// Three box passes in each direction come close to a Gaussian whose standard deviation is half the
// blur radius, which is how the radius reads on screen.
QImage blurred(const QImage &source, qreal radius)
{
    const qreal sigma = radius / 2;
    // Chooses the box radius whose passes together have the variance sigma squared: radius 9 gives
    // sigma 4.5 and (sqrt(82) - 1) / 2 = 4.03, so 4.
    const int box = qMax(1, qRound((std::sqrt(12 * sigma * sigma / Config::boxPasses + 1) - 1) / 2));
    const int margin = qCeil(radius);
    QImage image(source.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.drawImage(QPoint(margin, margin), source);
    }
    for (int pass = 0; pass < Config::boxPasses; ++pass)
        boxBlurRows(image, box);
    // A quarter turn makes columns into rows, so the same pass blurs vertically; the return turns
    // the image back.
    image = image.transformed(QTransform().rotate(90));
    for (int pass = 0; pass < Config::boxPasses; ++pass)
        boxBlurRows(image, box);
    return image.transformed(QTransform().rotate(-90));
}

PluvoEffect::State lerp(const PluvoEffect::State &from, const PluvoEffect::State &to, qreal t)
{
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {.opacity = mix(from.opacity, to.opacity),
        .scale = mix(from.scale, to.scale),
        .blur = mix(from.blur, to.blur),
        .offsetY = mix(from.offsetY, to.offsetY)};
}

} // namespace

PluvoEffect::State PluvoEffect::end() const
{
    if (!active)
        return {};
    if (reduceMotion)
        return {.opacity = 0};
    return {.opacity = 0, .scale = Config::activeScale, .blur = Config::activeBlur, .offsetY = Config::activeOffsetY};
}

PluvoEffect::State PluvoEffect::at(qreal progress) const
{
    if (reduceMotion)
        return end();
    const PluvoEffect start {.active = !active, .reduceMotion = reduceMotion};
    // Halfway in time the curve gives 0.875: an icon becoming active then has opacity 0.125, scale
    // 0.606, blur 7.875 and offset -7.
    const qreal eased = QEasingCurve(easing).valueForProgress(std::clamp(progress, 0.0, 1.0));
    return lerp(start.end(), end(), eased);
}

void PluvoEffect::paint(QPainter &painter, const QRectF &rect, const QPixmap &pixmap, State state)
{
    if (state.opacity <= 0 || pixmap.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * state.opacity);
    const QPointF centre = rect.center() + QPointF(0, state.offsetY);
    // Moving before scaling keeps the offset at its full length, and a target centred on the
    // origin shrinks about its own centre.
    painter.translate(centre);
    painter.scale(state.scale, state.scale);
    const QRectF target(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
    if (state.blur > 0) {
        // The radius is in points of `rect`; the blur runs on the pixmap's own pixels.
        const qreal pixelsPerPoint = pixmap.width() / rect.width();
        QImage source = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // With a ratio of 2, blurred() would draw the source at half its size into the enlarged
        // image.
        source.setDevicePixelRatio(1);
        const QImage image = blurred(source, state.blur * pixelsPerPoint);
        // The blurred image is larger than the icon by its margin on every side, in source pixels.
        const qreal grow = (image.width() - source.width()) / 2.0 / pixelsPerPoint;
        painter.drawImage(target.adjusted(-grow, -grow, grow, grow), image);
    } else {
        painter.drawPixmap(target, pixmap, pixmap.rect());
    }
    painter.restore();
}
