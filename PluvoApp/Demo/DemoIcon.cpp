#include "Demo/DemoIcon.h"

#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace {

namespace Config {
// The platform's 128-point icon size: over twice what the list shows, and a quarter of the PNG
// compression that a 256-pixel icon costs the demo's start.
constexpr int side = 128;
// Like the platform's icon grid: the square leaves a margin and has well rounded corners.
constexpr qreal margin = 11;
constexpr qreal cornerRadius = 24;
constexpr qreal letterShare = 0.52; ///< of the square's height
// Hues that stay readable under white letters, picked by the app's name.
constexpr std::array hues {4, 22, 38, 145, 168, 192, 210, 232, 262, 292, 328};
constexpr int saturation = 170;
constexpr int topLightness = 150;
constexpr int bottomLightness = 100;
} // namespace Config

QImage draw(const QString &appName)
{
    QImage image(Config::side, Config::side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Seed 0: the same name gets the same colour in every run.
    const int hue = Config::hues[qHash(appName, 0) % Config::hues.size()];
    const QRectF square(
        Config::margin, Config::margin, Config::side - 2 * Config::margin, Config::side - 2 * Config::margin);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    fill.setColorAt(0, QColor::fromHsl(hue, Config::saturation, Config::topLightness));
    fill.setColorAt(1, QColor::fromHsl(hue, Config::saturation, Config::bottomLightness));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(square, Config::cornerRadius, Config::cornerRadius);

    QFont font = painter.font();
    font.setPixelSize(int(square.height() * Config::letterShare));
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, appName.left(1).toUpper());
    return image;
}

} // namespace

namespace DemoIcon {

bool write(const QString &path, const QString &appName)
{
    QImageWriter writer(path, "icns");
    return writer.write(draw(appName));
}

} // namespace DemoIcon
