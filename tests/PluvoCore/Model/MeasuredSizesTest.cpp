// Sizes shared between the walks of one scan generation: a path is walked once however many
// callers ask for it, also while the first walk still runs, and a walk that was stopped leaves
// its paths to whoever waits for them.
#include "Model/MeasuredSizes.h"

#include "CoroTest.h"

#include <QMap>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A fake sizer that records every call and answers from `sizes` once its call's gate opens.
struct FakeSizer {
    QMap<QString, qint64> sizes;
    QList<QStringList> calls;
    QList<std::shared_ptr<Gate>> gates; ///< the gate of each call, by order; none answers at once

    MeasuredSizes::Sizer sizer()
    {
        return [this](QStringList paths, std::stop_token) -> QCoro::Task<QList<qint64>> {
            calls.append(paths);
            const std::shared_ptr<Gate> gate = gates.value(calls.size() - 1);
            if (gate)
                co_await gate->pass();
            QList<qint64> answer;
            for (const QString &path : std::as_const(paths))
                answer.append(sizes.value(path));
            co_return answer;
        };
    }
};

const QString bundle = u"/Applications/Alpha.app"_s;
const QString group = u"/L/Group Containers/TEAM.shared"_s;
const QString other = u"/Applications/Beta.app"_s;

} // namespace

TEST(MeasuredSizes, APathAskedForTwiceInOneCallOrInTwoCallsIsWalkedOnce)
{
    FakeSizer fake {.sizes = {{bundle, 10}, {group, 700}, {other, 20}}};
    const auto measured = std::make_shared<MeasuredSizes>();

    EXPECT_EQ(
        await(MeasuredSizes::of(measured, {bundle, group, group}, fake.sizer(), {})), (QList<qint64> {10, 700, 700}));
    EXPECT_EQ(await(MeasuredSizes::of(measured, {other, group}, fake.sizer(), {})), (QList<qint64> {20, 700}));
    EXPECT_EQ(fake.calls, (QList<QStringList> {{bundle, group}, {other}}));
}

TEST(MeasuredSizes, ACallWaitsForTheWalkThatAlreadyMeasuresItsPath)
{
    FakeSizer fake {.sizes = {{bundle, 10}, {group, 700}, {other, 20}}};
    fake.gates = {std::make_shared<Gate>(), nullptr};
    const auto measured = std::make_shared<MeasuredSizes>();

    QCoro::Task<QList<qint64>> first = MeasuredSizes::of(measured, {bundle, group}, fake.sizer(), {});
    QCoro::Task<QList<qint64>> second = MeasuredSizes::of(measured, {other, group}, fake.sizer(), {});
    ASSERT_TRUE(spinUntil([&] { return fake.calls.size() == 2; }));
    EXPECT_EQ(fake.calls.at(1), QStringList {other});
    fake.gates.first()->open();

    EXPECT_EQ(await(std::move(second)), (QList<qint64> {20, 700}));
    EXPECT_EQ(await(std::move(first)), (QList<qint64> {10, 700}));
    EXPECT_EQ(fake.calls.size(), 2);
}

TEST(MeasuredSizes, AStoppedWalkKeepsNothingAndLeavesItsPathsToThoseWaiting)
{
    FakeSizer fake {.sizes = {{bundle, 10}, {group, 700}, {other, 20}}};
    fake.gates = {std::make_shared<Gate>(), nullptr, nullptr};
    const auto measured = std::make_shared<MeasuredSizes>();
    std::stop_source dropped;

    QCoro::Task<QList<qint64>> first = MeasuredSizes::of(measured, {bundle, group}, fake.sizer(), dropped.get_token());
    QCoro::Task<QList<qint64>> second = MeasuredSizes::of(measured, {other, group}, fake.sizer(), {});
    ASSERT_TRUE(spinUntil([&] { return fake.calls.size() == 2; }));
    dropped.request_stop();
    fake.gates.first()->open();
    await(std::move(first));

    EXPECT_EQ(await(std::move(second)), (QList<qint64> {20, 700}));
    EXPECT_EQ(fake.calls, (QList<QStringList> {{bundle, group}, {other}, {group}}));
}

TEST(MeasuredSizes, WithoutAKeeperEveryPathIsWalked)
{
    FakeSizer fake {.sizes = {{bundle, 10}, {group, 700}}};

    EXPECT_EQ(await(MeasuredSizes::of(nullptr, {bundle, group}, fake.sizer(), {})), (QList<qint64> {10, 700}));
    EXPECT_EQ(await(MeasuredSizes::of(nullptr, {group}, fake.sizer(), {})), QList<qint64> {700});
    EXPECT_EQ(fake.calls.size(), 2);
}
