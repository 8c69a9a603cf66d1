#include "Design/UxCard.h"

#include "AppearanceScope.h"
#include "Design/UxCardFrame.h"
#include "Design/UxColor.h"
#include "Design/UxMinorCardFrame.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The card fills the place its layout gives it and casts its shadow 6 points to the right and
// down, onto the parent, in either appearance.
TEST(UxCardFrame, CastsItsShadowOntoTheParentWhenAsked)
{
    for (const bool dark : {false, true}) {
        AppearanceScope appearance(dark);
        QWidget parent;
        parent.resize(200, 120);
        auto *layout = new QVBoxLayout(&parent);
        layout->setContentsMargins(20, 20, 20, 20);
        auto *card = new UxCardFrame(nullptr, UxCardFrame::Shadow::onParent);
        layout->addWidget(card);
        parent.show();
        EXPECT_EQ(card->geometry(), QRect(20, 20, 160, 80));
        EXPECT_EQ(card->cardRect().right(), 160 - UxCard::borderWidth / 2);

        const QImage image = parent.grab().toImage();
        EXPECT_EQ(image.pixelColor(100, 60), uxCard().resolved(dark)) << "inside the card";
        EXPECT_EQ(image.pixelColor(20, 60), uxCardBorder().resolved(dark)) << "on its border";
        EXPECT_EQ(image.pixelColor(183, 60), uxShadow().resolved(dark)) << "the shadow beyond its right edge";
        EXPECT_EQ(image.pixelColor(100, 103), uxShadow().resolved(dark)) << "and below it";
        EXPECT_NE(image.pixelColor(190, 60), uxShadow().resolved(dark)) << "no further than 6 points";
    }
}

// The hairline lies on whole pixels: its edge pixel has the line's colour, the next the card's.
TEST(UxMinorCardFrame, DrawsItsBorderOnWholePixels)
{
    for (const bool dark : {false, true}) {
        AppearanceScope appearance(dark);
        UxMinorCardFrame card;
        card.resize(120, 60);
        const QImage image = card.grab().toImage();
        EXPECT_EQ(image.pixelColor(0, 30), uxLine().resolved(dark)) << "on its left edge";
        EXPECT_EQ(image.pixelColor(60, 59), uxLine().resolved(dark)) << "on its bottom edge";
        EXPECT_EQ(image.pixelColor(1, 30), uxCard().resolved(dark)) << "just inside";
    }
}

} // namespace
