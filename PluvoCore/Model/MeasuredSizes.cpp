/*
 * Answers size requests for a scan generation by sharing results between overlapping calls. Each
 * pass splits the paths into those to walk here and those another walk has claimed, then looks
 * again. The loop ends once every path is known or a stop is requested.
 */
#include "Model/MeasuredSizes.h"

#include <QCoroFuture>
#include <QPromise>
#include <QSet>

QCoro::Task<QList<qint64>> MeasuredSizes::of(
    std::shared_ptr<MeasuredSizes> sizes, QStringList paths, Sizer sizer, std::stop_token stop)
{
    if (!sizes) {
        const QList<qint64> walked = co_await sizer(paths, stop);
        co_return walked;
    }
    // Walks wait only for walks that took their paths before them, so none waits for itself.
    while (!stop.stop_requested()) {
        QStringList mine;
        QList<QFuture<void>> others;
        QSet<QString> seen;
        for (const QString &path : std::as_const(paths)) {
            if (sizes->m_known.contains(path) || seen.contains(path))
                continue;
            seen.insert(path);
            const auto measuring = sizes->m_measuring.constFind(path);
            // A walk that ended without saying so (its work was dropped) measures nothing more.
            if (measuring != sizes->m_measuring.cend() && !measuring->isFinished())
                others.append(*measuring);
            else
                mine.append(path);
        }
        if (mine.isEmpty() && others.isEmpty())
            break;
        if (!mine.isEmpty()) {
            QPromise<void> done;
            done.start();
            const QFuture<void> end = done.future();
            // Claimed before the await, because other callers run while this one is suspended and
            // must find the paths taken.
            for (const QString &path : std::as_const(mine))
                sizes->m_measuring.insert(path, end);
            const QList<qint64> walked = co_await sizer(mine, stop);
            // A stopped walk may hold partial sizes, so nothing of it is kept; waiters then find
            // the paths neither known nor claimed and walk them on their next pass.
            const bool whole = !stop.stop_requested();
            for (qsizetype i = 0; i < mine.size(); ++i) {
                sizes->m_measuring.remove(mine.at(i));
                if (whole)
                    sizes->m_known.insert(mine.at(i), walked.value(i));
            }
            // Finished only after both maps are updated, since waiters read them when they resume.
            done.finish();
        }
        for (const QFuture<void> &other : std::as_const(others)) {
            QFuture<void> end = other;
            co_await end;
        }
    }
    QList<qint64> result;
    result.reserve(paths.size());
    // Repeated paths each get their entry; a path left unmeasured by a stop counts as 0.
    for (const QString &path : std::as_const(paths))
        result.append(sizes->m_known.value(path));
    co_return result;
}
