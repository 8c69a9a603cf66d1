/*
 * Checks the sums, path sets and equality of plain record values, with no files or services
 * involved. One builder makes a row with four kinds of leftover, and the row tests read selectable
 * paths, checked paths and byte totals from it. The last test compares values that carry a
 * payload.
 */
#include "Records/AppListPhase.h"
#include "Records/AppRow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

AppRow rowWithEveryKind()
{
    AppRow row {.app = {.url = u"/Applications/Example.app"_s, .bundleID = u"com.example.app"_s, .name = u"Example"_s}};
    row.scan = LeftoverScan {.items = {
                                 {u"/L/exact"_s, LeftoverKind::exact()},
                                 {u"/L/name"_s, LeftoverKind::nameMatch()},
                                 {u"/L/system"_s, LeftoverKind::systemArea()},
                                 {u"/L/shared"_s, LeftoverKind::shared(u"Other"_s)},
                             }};
    // The sizes make each sum show what went into it: 1000 + 100 + 10 + 5 + 1 = 1116 for the whole
    // row, and 1000 + 100 + 10 = 1110 for what can be ticked.
    row.bytes = {{u"/Applications/Example.app"_s, 1000}, {u"/L/exact"_s, 100}, {u"/L/name"_s, 10}, {u"/L/system"_s, 5},
        {u"/L/shared"_s, 1}};
    return row;
}

} // namespace

TEST(AppRow, WithoutScanOnlyTheBundleIsSelectableAndNothingIsCounted)
{
    const AppRow row {.app = {.url = u"/Applications/A.app"_s}};
    EXPECT_EQ(row.selectablePaths(), QSet<QString> {u"/Applications/A.app"_s});
    EXPECT_EQ(row.checkedPaths(), QSet<QString> {u"/Applications/A.app"_s});
    EXPECT_EQ(row.totalBytes(), 0);
    EXPECT_EQ(row.totalCheckedBytes(), 0);
}

TEST(AppRow, OnlyExactAndNameMatchItemsCanBeTickedButAllAreCounted)
{
    AppRow row = rowWithEveryKind();
    EXPECT_EQ(row.selectablePaths(), (QSet<QString> {u"/Applications/Example.app"_s, u"/L/exact"_s, u"/L/name"_s}));
    EXPECT_EQ(row.totalBytes(), 1116);
    EXPECT_EQ(row.totalCheckedBytes(), 1110);

    // The system item could not be ticked in the first place, so listing it here changes nothing;
    // only the bundle drops out, and 1110 - 1000 leaves 110.
    row.unchecked = {u"/Applications/Example.app"_s, u"/L/system"_s};
    EXPECT_EQ(row.checkedPaths(), (QSet<QString> {u"/L/exact"_s, u"/L/name"_s}));
    // Unticking must not make a path unselectable, or the user could not tick it again.
    EXPECT_TRUE(row.selectablePaths().contains(u"/Applications/Example.app"_s));
    EXPECT_EQ(row.totalCheckedBytes(), 110);
}

TEST(AppRow, CheckedPathWithoutSizeCountsZero)
{
    AppRow row = rowWithEveryKind();
    // The path stays checked while its size is unknown, so the sum is 1110 - 100 = 1010.
    row.bytes.remove(u"/L/exact"_s);
    EXPECT_EQ(row.totalCheckedBytes(), 1010);
}

TEST(Records, PayloadsTakePartInEquality)
{
    EXPECT_NE(LeftoverKind::shared(u"A"_s), LeftoverKind::shared(u"B"_s));
    EXPECT_NE((Leftover {u"/x"_s, LeftoverKind::exact()}), (Leftover {u"/x"_s, LeftoverKind::nameMatch()}));
    EXPECT_EQ(RemovalReport(), RemovalReport());
    EXPECT_TRUE(RemovalReport().trashed.isEmpty() && RemovalReport().failed.isEmpty()
        && RemovalReport().skipped.isEmpty() && RemovalReport().removedApps.isEmpty());
    EXPECT_NE(AppListPhase::done(RemovalReport(), 1), AppListPhase::done(RemovalReport(), 2));
    EXPECT_EQ(AppListPhase::done(RemovalReport(), 2), AppListPhase::done(RemovalReport(), 2));
    EXPECT_NE(SkipReason::rejected(SafetyRejection::systemApp), SkipReason::rejected(SafetyRejection::diskImage));
}
