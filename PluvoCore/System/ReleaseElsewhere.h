#pragma once

#include <QThreadPool>

#include <utility>

/// Lets go of `value` on a thread of the global pool, for large data whose freeing would hold up
/// the thread that drops it (a thousand rows with their scans, a Library index). Only for values
/// that any thread may free once no one else uses them, as Qt's implicitly shared types.
template<typename T>
void releaseElsewhere(T value)
{
    QThreadPool::globalInstance()->start([held = std::move(value)] {});
}
