#pragma once

#include <QDateTime>

#include <optional>

/// The rule that decides whether an application counts as unused: six months of 30 days.
namespace UnusedPolicy {

inline constexpr int thresholdMonths = 6;
inline constexpr qint64 thresholdSeconds = 15'552'000;
inline constexpr qint64 secondsPerMonth = 2'592'000;

/// True when a date is known, the app is not running and more than the threshold has passed.
bool isUnused(const std::optional<QDateTime> &lastUsed, bool isRunning, const QDateTime &now);
/// Whole 30-day months from `date` to `now`, never below 0.
qint64 monthsSince(const QDateTime &date, const QDateTime &now);

} // namespace UnusedPolicy
