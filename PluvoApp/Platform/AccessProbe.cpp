#include "Platform/AccessProbe.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace AccessProbe {

QCoro::Task<FullDiskAccessProbe::Status> status(QString home, FullDiskAccessProbe::Listing listing)
{
    const auto probe
        = [home, listing] { return FullDiskAccessProbe::status(FullDiskAccessProbe::defaultProbes(home), listing); };
    co_return co_await QtConcurrent::run(probe);
}

} // namespace AccessProbe
