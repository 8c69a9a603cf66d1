#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <stop_token>

/// The sizes one scan generation measured to the end, by path, and the walks of it still under
/// way: a folder several apps share, such as a group container, is walked once and its size
/// handed to each, also when the next app finds it while the walk of the one before still runs.
/// Lives on the model's thread; only that thread touches it.
class MeasuredSizes final
{
public:
    /// The allocated sizes of several items, in the order given, measured side by side. Once
    /// `stop` is requested it may end early with partial sizes.
    using Sizer = std::function<QCoro::Task<QList<qint64>>(QStringList paths, std::stop_token stop)>;

    /// The sizes of `paths`, in their order: a path measured before is taken from `sizes`, one
    /// that another walk measures is waited for, and the rest are measured here in one call, each
    /// once. What a walk measured to the end is kept for the next caller; when a walk is stopped,
    /// those waiting for its paths measure them themselves. Without `sizes` every path is measured.
    /// Once `stop` is requested the answer may be partial.
    static QCoro::Task<QList<qint64>> of(
        std::shared_ptr<MeasuredSizes> sizes, QStringList paths, Sizer sizer, std::stop_token stop);

private:
    QHash<QString, qint64> m_known;
    /// Paths being measured, with the end of the walk that measures them.
    QHash<QString, QFuture<void>> m_measuring;
};
