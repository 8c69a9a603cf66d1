#pragma once

#include "Removal/ProcessEnding.h"

/// Ends processes by the terminate signal, only those of the user running us (all of whose ids
/// are ours): the stand-in for launchd stopping a job and for the workspace quitting a helper.
class OwnProcessEnding final : public ProcessEnding
{
public:
    QCoro::Task<QList<Process>> end(Choice choose) const override;

    /// The same, blocking: reads the process table and signals on the calling thread.
    static QList<Process> endNow(const Choice &choose);
    /// Whether a process of the user other than this one runs that `choose` accepts.
    static bool anyRuns(const Choice &choose);
};
