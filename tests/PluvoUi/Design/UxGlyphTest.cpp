/*
 * Checks where the glyph's path lands in a rectangle and which points lie inside it. The table
 * compares bounding boxes, and the last test maps design coordinates through the same scaling to
 * probe the solid parts and the holes.
 */
#include "Design/UxGlyph.h"

#include <gtest/gtest.h>

namespace {

struct GlyphCase {
    const char *name;
    QRectF rect;
    QRectF expectedBounds;
};

// The design box is 96 by 100; in a non-square rectangle it keeps that proportion and is centred
// along the longer axis.
const GlyphCase glyphCases[] = {
    {"Wide", QRectF(10, 20, 400, 100), QRectF(10 + 152, 20, 96, 100)},
    {"Tall", QRectF(0, 0, 48, 300), QRectF(0, 125, 48, 50)},
    {"HeaderMark", QRectF(0, 0, 18, 18), QRectF(0.36, 0, 17.28, 18)},
};

class UxGlyphTest : public ::testing::TestWithParam<GlyphCase>
{
};

// The scale is the smaller of width / 96 and height / 100. For HeaderMark it is 0.18, giving a
// width of 17.28, and half of the remaining 0.72 is the left margin of 0.36.
TEST_P(UxGlyphTest, KeepsItsProportionAndIsCentred)
{
    const GlyphCase &glyph = GetParam();
    const QRectF bounds = UxGlyph::path(glyph.rect).boundingRect();
    EXPECT_NEAR(bounds.left(), glyph.expectedBounds.left(), 1e-9);
    EXPECT_NEAR(bounds.top(), glyph.expectedBounds.top(), 1e-9);
    EXPECT_NEAR(bounds.width(), glyph.expectedBounds.width(), 1e-9);
    EXPECT_NEAR(bounds.height(), glyph.expectedBounds.height(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, UxGlyphTest, ::testing::ValuesIn(glyphCases), [](const auto &info) { return std::string(info.param.name); });

TEST(UxGlyph, FillsEvenOddSoTheInnerShapesAreHoles)
{
    // A wide rectangle at scale 2: design point (x, y) lands at (100 + 2x, 2y).
    const QPainterPath path = UxGlyph::path(QRectF(0, 0, 392, 200));
    // Under this rule a point enclosed by both the body and one inner shape counts as outside.
    EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
    const auto at = [](qreal x, qreal y) { return QPointF(100 + 2 * x, 2 * y); };
    EXPECT_TRUE(path.contains(at(10, 50))) << "solid body";
    EXPECT_TRUE(path.contains(at(10, 90))) << "left foot";
    EXPECT_TRUE(path.contains(at(86, 90))) << "right foot";
    EXPECT_TRUE(path.contains(at(48, 60))) << "between slot and notch";
    EXPECT_FALSE(path.contains(at(34, 14))) << "left eye";
    EXPECT_FALSE(path.contains(at(62, 14))) << "right eye";
    EXPECT_FALSE(path.contains(at(48, 38))) << "slot";
    EXPECT_FALSE(path.contains(at(48, 90))) << "notch between the feet";
    // Lands at (96, 100), inside the rectangle but left of the centred glyph.
    EXPECT_FALSE(path.contains(at(-2, 50))) << "outside";
}

} // namespace
