/*
 * Checks a button's opacity, size and painted fill. The opacity table calls UxButton::opacity
 * directly, while the paint cases grab a shown button on a white host and compare its centre pixel
 * with a fill blended by hand in over(), so the two tables have to agree on the opacity of a style
 * and state. Each paint case runs in the light and the dark appearance.
 */
#include "Design/UxButton.h"

#include "AppearanceScope.h"
#include "Design/UxButtonGeometry.h"
#include "Design/UxColor.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Style = UxButton::Style;

struct OpacityCase {
    Style style;
    bool pressed;
    bool enabled;
    qreal expected;
};

const OpacityCase opacityCases[] = {
    {Style::primary, false, true, 1.0},
    {Style::primary, true, true, 0.8},
    {Style::primary, false, false, 0.4},
    {Style::primary, true, false, 0.8},
    {Style::secondary, false, true, 1.0},
    {Style::secondary, true, true, 0.7},
    {Style::secondary, false, false, 0.4},
    {Style::secondary, true, false, 0.7},
    {Style::accent, false, true, 1.0},
    {Style::accent, true, true, 0.85},
    {Style::accent, false, false, 0.4},
    {Style::accent, true, false, 0.85},
};

class UxButtonOpacityTest : public ::testing::TestWithParam<OpacityCase>
{
};

// A disabled button that is being pressed shows the pressed value, not the disabled one.
TEST_P(UxButtonOpacityTest, FollowsThePressedThenTheEnabledState)
{
    const OpacityCase &opacity = GetParam();
    EXPECT_DOUBLE_EQ(UxButton::opacity(opacity.style, opacity.pressed, opacity.enabled), opacity.expected);
}

// The style's integer value indexes the array, so the names must stand in the enum's own order.
// GoogleTest also needs each resulting name to be unique, as in primaryPressedEnabled.
std::string opacityCaseName(const ::testing::TestParamInfo<OpacityCase> &info)
{
    const char *styles[] = {"primary", "secondary", "accent"};
    return std::string(styles[int(info.param.style)]) + (info.param.pressed ? "Pressed" : "Released")
        + (info.param.enabled ? "Enabled" : "Disabled");
}

INSTANTIATE_TEST_SUITE_P(Cases, UxButtonOpacityTest, ::testing::ValuesIn(opacityCases), opacityCaseName);

TEST(UxButton, SizeIsTheBoldBodyTextWithItsPadding)
{
    UxButton button(Style::secondary, u"Cancel"_s);
    const QFontMetrics metrics(UxButtonGeometry::font());
    EXPECT_EQ(UxButtonGeometry::font().bold(), true);
    // 48 and 22 are the padding of both sides together, added to the text's advance and the font's
    // height.
    EXPECT_EQ(button.sizeHint(), QSize(metrics.horizontalAdvance(u"Cancel"_s) + 48, metrics.height() + 22));
}

struct PaintCase {
    const char *name;
    Style style;
    bool enabled;
    // Held as a function, so the colour object is fetched when the test runs and not while the
    // static table is built.
    const UxColor &(*fill)();
    qreal opacity;
};

QColor over(const QColor &top, qreal opacity, const QColor &bottom)
{
    const auto mix = [&](int a, int b) { return qRound(a * opacity + b * (1 - opacity)); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// Allows two levels of difference per channel, since the painter's rounding may differ from
// qRound.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

class UxButtonPaintTest : public ::testing::TestWithParam<PaintCase>
{
};

TEST_P(UxButtonPaintTest, FillsWithItsStyleAtItsOpacity)
{
    const PaintCase &paint = GetParam();
    for (const bool dark : {false, true}) {
        // Declared before the host, so the host is destroyed first and the old palette comes back
        // after it.
        AppearanceScope appearance(dark);
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette palette = host.palette();
        // White in both appearances, so the backdrop under a translucent fill is the one over() is
        // given.
        palette.setColor(QPalette::Window, Qt::white);
        host.setPalette(palette);
        host.resize(200, 80);
        // No text, so that the middle of the button shows its fill alone.
        auto *button = new UxButton(paint.style, QString(), &host);
        button->setEnabled(paint.enabled);
        button->setGeometry(QRect(QPoint(20, 10), button->sizeHint()));
        host.show();
        const QColor seen = host.grab().toImage().pixelColor(button->geometry().center());
        // Nothing shows through a translucent fill: a disabled accent button is 0.4 opaque, not more.
        const QColor fill = paint.fill().resolved(dark);
        const QColor expected = over(fill, paint.opacity, Qt::white);
        EXPECT_TRUE(near(seen, expected))
            << (dark ? "dark " : "light ") << seen.name().toStdString() << " against " << expected.name().toStdString();
    }
}

const PaintCase paintCases[] = {
    {"PrimaryEnabled", Style::primary, true, uxPrimaryButtonBg, 1.0},
    {"PrimaryDisabled", Style::primary, false, uxPrimaryButtonBg, 0.4},
    {"Secondary", Style::secondary, true, uxCard, 1.0},
    {"AccentEnabled", Style::accent, true, uxAccent, 1.0},
    {"AccentDisabled", Style::accent, false, uxAccent, 0.4},
};

INSTANTIATE_TEST_SUITE_P(Styles, UxButtonPaintTest, ::testing::ValuesIn(paintCases),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
