#include "Demo/DemoIcon.h"

#include "CoroTest.h"
#include "DemoMac.h"
#include "Views/AppIconCache.h"

#include <gtest/gtest.h>

#include <algorithm>

// The demo's icons go the way a real bundle's do: named in the Info.plist, read as ".icns" off the
// GUI thread by the list's icon cache.
TEST(DemoIcon, EveryDemoAppShowsItsDrawnIcon)
{
    const DemoMac demo(&DemoIcon::write);
    ASSERT_TRUE(demo.isValid());
    const QStringList bundles = demo.bundles();
    ASSERT_FALSE(bundles.isEmpty());

    AppIconCache icons;
    const auto allRead = [&] {
        return std::all_of(
            bundles.cbegin(), bundles.cend(), [&](const QString &bundle) { return !icons.icon(bundle).isNull(); });
    };
    ASSERT_TRUE(spinUntil(allRead));

    const QImage icon = icons.icon(bundles.first()).toImage();
    EXPECT_EQ(icon.size(), QSize(AppIconCache::side, AppIconCache::side) * 2);
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners stay clear, as a platform icon's do";
    EXPECT_EQ(qAlpha(icon.pixel(icon.width() / 2, icon.height() / 8)), 255);
}
