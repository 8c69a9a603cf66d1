#include "Design/UxFont.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace {

struct StyleMetrics {
    int pixelSize;
    QFont::Weight weight;
};

// Sizes in device-independent pixels, so that one point of the design is one pixel at scale 1
// whatever the screen's dots per inch say.
StyleMetrics metrics(UxTextStyle style)
{
    switch (style) {
    case UxTextStyle::headline:
        return {13, QFont::Bold};
    case UxTextStyle::title2:
        return {17, QFont::Normal};
    case UxTextStyle::title3:
        return {15, QFont::Normal};
    case UxTextStyle::body:
        return {13, QFont::Normal};
    case UxTextStyle::callout:
        return {12, QFont::Normal};
    case UxTextStyle::caption:
        return {10, QFont::Normal};
    case UxTextStyle::caption2:
        return {10, QFont::Normal};
    }
    return {13, QFont::Normal};
}

} // namespace

QFont uxFont(UxTextStyle style)
{
    return uxFont(style, metrics(style).weight);
}

QFont uxFont(UxTextStyle style, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    // One family for both scripts: with Hangul from a fallback font, a Latin run in a Korean
    // sentence would come from another family, wider and heavier than the Hangul around it.
    font.setFamilies({u"NanumGothic"_s, font.family()});
    font.setPixelSize(metrics(style).pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void uxWarmUpFonts()
{
    QThreadPool::globalInstance()->start([] {
        // Both scripts, so that the fallback for either is looked up too.
        const QString sample = u"Trellow Pluvo 앱 2.38 MB"_s;
        for (const UxTextStyle style : {UxTextStyle::headline, UxTextStyle::title2, UxTextStyle::title3,
                 UxTextStyle::body, UxTextStyle::callout, UxTextStyle::caption, UxTextStyle::caption2})
            QFontMetricsF(uxFont(style)).horizontalAdvance(sample);
    });
}
