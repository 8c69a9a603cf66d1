#pragma once

#include "Records/RemovalPlan.h"
#include "Records/RemovalReport.h"
#include "Records/RemovalSettings.h"
#include "Records/SkipReason.h"

#include <QMap>

/// A plan held against the settings of the moment: what may still go, what was taken out and why,
/// or why nothing may go at all.
struct VettedPlan {
    RemovalPlan plan;
    QMap<QString, SkipReason> dropped;
    /// When set, the settings cannot be read and nothing of the plan may be moved.
    QString refusal;

    friend bool operator==(const VettedPlan &, const VettedPlan &) = default;
};

namespace PlanVetting {

/// Whether `path` is one of the `excluded` items or lies inside one.
bool isExcluded(const QString &path, const QStringList &excluded);

/// Takes out of `plan` every request of a protected app (bundle and leftovers alike) and every
/// excluded path; sizes, counts and names follow. Unusable settings refuse the whole plan.
VettedPlan vet(const RemovalPlan &plan, const RemovalSettings &settings);

/// The report of a plan refused whole: every path of `requests` failed with `refusal`.
RemovalReport refusedReport(const QList<RemovalRequest> &requests, const QString &refusal);

} // namespace PlanVetting
