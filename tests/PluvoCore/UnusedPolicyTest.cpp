/*
 * Checks UnusedPolicy against a fixed now, so the results do not depend on the clock.
 */
#include "Model/UnusedPolicy.h"

#include <gtest/gtest.h>

namespace {
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
QDateTime secondsAgo(qint64 seconds)
{
    return now.addSecs(-seconds);
}
} // namespace

// 180 days are 180 * 86,400 = 15,552,000 seconds: exactly that is not yet unused, one second more
// is.
TEST(UnusedPolicy, ThresholdIsStrictlyMoreThan180Days)
{
    EXPECT_FALSE(UnusedPolicy::isUnused(secondsAgo(15'552'000), false, now));
    EXPECT_TRUE(UnusedPolicy::isUnused(secondsAgo(15'552'001), false, now));
    EXPECT_FALSE(UnusedPolicy::isUnused(secondsAgo(15'552'001), true, now));
    EXPECT_FALSE(UnusedPolicy::isUnused(std::nullopt, false, now));
}

TEST(UnusedPolicy, MonthsAreWhole30DaySpansNeverNegative)
{
    const qint64 day = 86'400;
    EXPECT_EQ(UnusedPolicy::monthsSince(secondsAgo(29 * day), now), 0);
    EXPECT_EQ(UnusedPolicy::monthsSince(secondsAgo(59 * day), now), 1);
    EXPECT_EQ(UnusedPolicy::monthsSince(secondsAgo(60 * day), now), 2);
    // A date 90 days ahead gives 0, not -3.
    EXPECT_EQ(UnusedPolicy::monthsSince(now.addSecs(90 * day), now), 0);
}
