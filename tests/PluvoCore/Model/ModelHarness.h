#pragma once

#include "CoroTest.h"
#include "Model/AppListModel.h"
#include "Records/TrashOutcome.h"

#include <QDateTime>

#include <atomic>
#include <memory>

/// A list model wired to fake services whose answers and timing the test decides.
class ModelHarness
{
public:
    ModelHarness();
    /// Lets work still in flight run out, so no fake outlives the harness it reports to.
    ~ModelHarness();

    static AppIdentity app(const QString &name, const QString &bundleID = {});
    static QDateTime daysAgo(int days);
    static const QDateTime now;

    /// Loads `apps` as the catalog and waits for the model to be ready.
    void loadApps(const QList<AppIdentity> &apps);
    /// Prepares one row to the end.
    void prepare(const QString &id);

    AppListModel &model() { return *m_model; }

    QList<AppIdentity> catalog;
    QList<AppIdentity> owners;
    QSet<QString> running;
    QSet<QString> backgroundActive;
    QMap<QString, QDateTime> lastUsed;
    /// What the fake finder reports per app path; apps missing from it have no items.
    QMap<QString, LeftoverScan> scans;
    QMap<QString, qint64> sizes;
    QMap<QString, std::optional<SafetyRejection>> rejections;
    QMap<QString, AppIdentity> identities;

    /// When set, every size measurement waits here until the test opens it.
    std::shared_ptr<Gate> sizeGate;
    /// When set, the catalog waits here.
    std::shared_ptr<Gate> catalogGate;
    /// When not empty, each catalog call waits at the next of these gates and answers with the
    /// catalog as it was when called, so that two loads can finish in either order.
    QList<std::shared_ptr<Gate>> catalogGates;
    /// The same for the running-set query.
    QList<std::shared_ptr<Gate>> runningGates;
    /// When set, the remover waits here.
    std::shared_ptr<Gate> removerGate;

    QStringList calls; ///< the order in which asynchronous services were entered
    QStringList stoppedWalks; ///< the bundle of every size measurement asked to stop before it answered
    std::atomic<int> scanCount = 0;
    QStringList sized; ///< every path a size measurement was asked for, in order
    QList<QList<AppIdentity>> othersSeen; ///< the `others` of every scan, guarded by the GUI thread only
    QList<QList<AppIdentity>> knownSeen; ///< the known applications of every Library reading
    QList<QList<RemovalRequest>> removals;
    QMap<QString, TrashOutcome> trashResult; ///< paths the fake remover reports as trashed or failed
    /// When set, the journal of a removal waits here.
    std::shared_ptr<Gate> journalGate;
    QList<RemovalReport> journaled; ///< every report handed to the journal
    std::optional<QString> journalPath; ///< what the journal answers

private:
    std::unique_ptr<AppListModel> m_model;
};
