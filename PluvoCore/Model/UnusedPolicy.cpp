/*
 * Compares a last use with a given now, so results depend on the arguments alone.
 */
#include "Model/UnusedPolicy.h"

namespace UnusedPolicy {

bool isUnused(const std::optional<QDateTime> &lastUsed, bool isRunning, const QDateTime &now)
{
    if (!lastUsed || isRunning)
        return false;
    // Exactly 180 days is not yet unused; one millisecond more is.
    return lastUsed->msecsTo(now) > thresholdSeconds * 1000;
}

qint64 monthsSince(const QDateTime &date, const QDateTime &now)
{
    const qint64 seconds = date.msecsTo(now) / 1000;
    return std::max<qint64>(0, seconds / secondsPerMonth);
}

} // namespace UnusedPolicy
