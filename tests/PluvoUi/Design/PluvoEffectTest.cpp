/*
 * Checks the effect first as numbers, then as painted pixels. PluvoEffect::at turns a progress
 * from 0 to 1 into a State, end() gives the state at 1, and paint draws an icon in a given State.
 * Active runs from resting to gone and inactive runs back; with reduceMotion the active end is
 * transparent instead, without shrinking, blur or movement.
 */
#include "Design/PluvoEffect.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

using State = PluvoEffect::State;

const State resting {.opacity = 1, .scale = 1, .blur = 0, .offsetY = 0};
const State gone {.opacity = 0, .scale = 0.55, .blur = 9, .offsetY = -8};
const State transparent {.opacity = 0, .scale = 1, .blur = 0, .offsetY = 0};

struct EndCase {
    const char *name;
    PluvoEffect effect;
    State end;
};

const EndCase endCases[] = {
    {"Inactive", {.active = false, .reduceMotion = false}, resting},
    {"Active", {.active = true, .reduceMotion = false}, gone},
    {"InactiveReduceMotion", {.active = false, .reduceMotion = true}, resting},
    {"ActiveReduceMotion", {.active = true, .reduceMotion = true}, transparent},
};

class PluvoEffectEndTest : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(PluvoEffectEndTest, ComesToRestAtItsState)
{
    const EndCase &end = GetParam();
    EXPECT_EQ(end.effect.end(), end.end);
    // at(1) must equal end() exactly, with no rounding left over from the easing.
    EXPECT_EQ(end.effect.at(1), end.end);
}

INSTANTIATE_TEST_SUITE_P(States, PluvoEffectEndTest, ::testing::ValuesIn(endCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PluvoEffect, AnimatesWithAnEaseOutOverSevenTenthsOfASecond)
{
    EXPECT_EQ(PluvoEffect::durationMs, 700);
    const PluvoEffect removing {.active = true};
    EXPECT_EQ(removing.at(0), resting);
    const State half = removing.at(0.5);
    // Ease-out: more than half of the way is done after half the time.
    EXPECT_LT(half.opacity, 0.5);
    EXPECT_GT(half.opacity, 0.0);
    // Scale runs from 1 to 0.55, a way of 0.45, so the linear halfway value is 0.775; the bounds
    // on blur and offset are halves in the same way, 4.5 of 9 and -4 of -8.
    EXPECT_LT(half.scale, 1 - 0.45 / 2);
    EXPECT_GT(half.blur, 4.5);
    EXPECT_LT(half.offsetY, -4.0);

    const PluvoEffect returning {.active = false};
    EXPECT_EQ(returning.at(0), gone);
    EXPECT_GT(returning.at(0.5).opacity, 0.5);
}

TEST(PluvoEffect, WithReduceMotionOnlyTheOpacityChangesAndAtOnce)
{
    const PluvoEffect removing {.active = true, .reduceMotion = true};
    // Progress 0 already gives the end state, so there is no fade either.
    for (const qreal progress : {0.0, 0.1, 0.5, 1.0})
        EXPECT_EQ(removing.at(progress), transparent) << progress;
    const PluvoEffect returning {.active = false, .reduceMotion = true};
    EXPECT_EQ(returning.at(0), resting);
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return count;
}

// The 32-pixel icon sits in the middle of a 96-pixel canvas, leaving 32 clear pixels on every side
// for a blur or an offset to show.
QImage painted(State state)
{
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    QImage canvas(96, 96, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    PluvoEffect::paint(painter, QRectF(32, 32, 32, 32), icon, state);
    return canvas;
}

TEST(PluvoEffect, PaintsTheIconAsTheStateSays)
{
    EXPECT_EQ(opaquePixels(painted(resting)), 32 * 32);
    EXPECT_EQ(painted(resting).pixelColor(48, 48), QColor(Qt::red));
    EXPECT_EQ(opaquePixels(painted(transparent)), 0);

    const QImage shrunk = painted({.opacity = 1, .scale = 0.5});
    EXPECT_EQ(opaquePixels(shrunk), 16 * 16);
    EXPECT_EQ(qAlpha(shrunk.pixel(48, 48)), 255);

    const QImage raised = painted({.opacity = 1, .offsetY = -8});
    // Moved up by 8, the icon covers rows 24 to 55: row 25 is clear at rest, and row 60 is covered
    // at rest.
    EXPECT_EQ(qAlpha(raised.pixel(48, 25)), 255);
    EXPECT_EQ(qAlpha(raised.pixel(48, 60)), 0);

    const QImage blurred = painted({.opacity = 1, .blur = 9});
    EXPECT_GT(opaquePixels(blurred), 32 * 32) << "a blur spreads past the icon's edge";
    EXPECT_LT(qAlpha(blurred.pixel(33, 33)), 255) << "and softens its corners";
}

} // namespace
