/*
 * Checks the colour tokens' values, how UxAppearance::isDark reads the application palette, and
 * whether widgets already on screen recolour when that palette changes. The application palette is
 * global state shared by the tests, so each test that changes it puts it back, through
 * AppearanceScope or by hand. resolved() takes the appearance as an argument, while color()
 * follows the current palette.
 */
#include "Design/UxColor.h"

#include "AppearanceScope.h"
#include "Design/UxAppearance.h"
#include "Design/UxButton.h"
#include "Design/UxCardFrame.h"
#include "Design/UxFigLabel.h"
#include "Design/UxLabel.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TokenCase {
    const char *name;
    const UxColor &(*token)();
    quint32 light;
    quint32 dark;
};

const TokenCase tokenCases[] = {
    {"uxBg", uxBg, 0xFFFFFF, 0x171614},
    {"uxCard", uxCard, 0xFFFFFF, 0x242320},
    {"uxInk", uxInk, 0x211E19, 0xF2F1EC},
    {"uxBody", uxBody, 0x46423A, 0xC9C6BD},
    {"uxMuted", uxMuted, 0x6E6A5F, 0x9B968A},
    {"uxFaint", uxFaint, 0x9B968A, 0x6E6A5F},
    {"uxLine", uxLine, 0xE2E1DC, 0x35332E},
    {"uxCardBorder", uxCardBorder, 0x211E19, 0xE8E6DF},
    {"uxAccent", uxAccent, 0xD9541E, 0xE8622C},
    {"uxDanger", uxDanger, 0xC62828, 0xFF6B5E},
    {"uxShadow", uxShadow, 0xEBEAE6, 0x000000},
    {"uxPrimaryButtonBg", uxPrimaryButtonBg, 0x211E19, 0xF2F1EC},
    {"uxPrimaryButtonFg", uxPrimaryButtonFg, 0xFFFFFF, 0x171614},
};

// Splits the value by shifts: 0xD9541E gives 0xD9, 0x54 and 0x1E, that is 217, 84 and 30. The red
// shift has no mask, so the value must not carry an alpha byte.
QColor rgb(quint32 value)
{
    return QColor::fromRgb(value >> 16, (value >> 8) & 0xff, value & 0xff);
}

class TokenTest : public ::testing::TestWithParam<TokenCase>
{
};

TEST_P(TokenTest, ResolvesToItsValueInEachAppearance)
{
    const TokenCase &tokenCase = GetParam();
    const UxColor &token = tokenCase.token();
    EXPECT_EQ(token.resolved(false), rgb(tokenCase.light));
    EXPECT_EQ(token.resolved(true), rgb(tokenCase.dark));
    EXPECT_EQ(token.resolved(true).alpha(), 255);
    EXPECT_EQ(&token, &tokenCase.token()) << "built once and kept";
    {
        // The inner block ends the dark scope before the light one starts, so each saves and
        // restores the same palette.
        AppearanceScope dark(true);
        EXPECT_EQ(token.color(), rgb(tokenCase.dark));
    }
    AppearanceScope light(false);
    EXPECT_EQ(token.color(), rgb(tokenCase.light));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTest, ::testing::ValuesIn(tokenCases), [](const auto &info) { return std::string(info.param.name); });

TEST(UxColor, SplitsTheValueIntoChannels)
{
    const UxColor color = uxDynamic(0x123456, 0xABCDEF);
    EXPECT_EQ(color.resolved(false), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(color.resolved(true), QColor(0xAB, 0xCD, 0xEF));
}

TEST(UxAppearance, OnlyADarkWindowColourCountsAsDark)
{
    const QPalette previous = QApplication::palette();
    // Besides a near-black and white, mid grey 0x808080 has to count as light and the bluish
    // 0x204060 as dark.
    for (const auto &[window, dark] : {std::pair {QColor(0x17, 0x16, 0x14), true}, std::pair {QColor(Qt::white), false},
             std::pair {QColor(0x80, 0x80, 0x80), false}, std::pair {QColor(0x20, 0x40, 0x60), true}}) {
        QPalette palette = previous;
        palette.setColor(QPalette::Window, window);
        QApplication::setPalette(palette);
        EXPECT_EQ(UxAppearance::isDark(), dark) << window.name().toStdString();
    }
    QApplication::setPalette(previous);
}

// grab() renders the widget at once, so the pixel shows its present colours without waiting for a
// repaint.
QColor pixel(QWidget &widget, QPoint at)
{
    return widget.grab().toImage().pixelColor(at);
}

TEST(UxAppearance, WidgetsRecolourWhenThePaletteChanges)
{
    AppearanceScope light(false);
    QWidget window;
    // The window owns its children and deletes them, so these references hold until the test ends.
    auto &fig = *new UxFigLabel(u"FIG"_s, &window);
    auto &label = *new UxLabel(u"text"_s, UxTextStyle::body, uxInk(), &window);
    auto &card = *new UxCardFrame(&window);
    card.resize(100, 60);
    auto &button = *new UxButton(UxButton::Style::primary, u"Go"_s, &window);
    button.resize(button.sizeHint());
    window.show();
    const QPoint inside(20, 20);
    EXPECT_EQ(fig.palette().color(QPalette::WindowText), uxMuted().resolved(false));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), uxInk().resolved(false));
    EXPECT_EQ(pixel(card, inside), uxCard().resolved(false));
    // Four pixels from the left edge lies beside the centred text, where the fill shows alone.
    EXPECT_EQ(pixel(button, {4, button.height() / 2}), uxPrimaryButtonBg().resolved(false));

    // Applied without a second scope: the light scope above restores the original palette at the
    // end.
    AppearanceScope::apply(true);
    EXPECT_EQ(fig.palette().color(QPalette::WindowText), uxMuted().resolved(true));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), uxInk().resolved(true));
    EXPECT_EQ(pixel(card, inside), uxCard().resolved(true));
    EXPECT_EQ(pixel(card, {card.width() - 3, card.height() / 2}), uxShadow().resolved(true));
    EXPECT_EQ(pixel(button, {4, button.height() / 2}), uxPrimaryButtonBg().resolved(true));

    AppearanceScope::apply(false);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), uxInk().resolved(false));
}

} // namespace
