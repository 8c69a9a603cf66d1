/*
 * Builds and runs the probes in a pool thread, while the awaiting coroutine is suspended instead
 * of blocking.
 */
#include "Platform/AccessProbe.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace AccessProbe {

QCoro::Task<FullDiskAccessProbe::Status> status(QString home)
{
    const auto probe = [home] { return FullDiskAccessProbe::status(FullDiskAccessProbe::defaultProbes(home)); };
    co_return co_await QtConcurrent::run(probe);
}

} // namespace AccessProbe
