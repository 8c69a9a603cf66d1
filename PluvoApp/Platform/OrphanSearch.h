#pragma once

#include "Model/AppListModel.h"
#include "Platform/PluvoEnvironment.h"
#include "Records/Orphan.h"

#include <QCoroTask>
#include <QMap>
#include <QSet>

/// The search for leftovers of removed apps as the window and the command line run it: over a
/// fresh reading of the Library, with every app that can claim an item, off the GUI thread.
namespace OrphanSearch {

/// The owners and listed apps of a loaded `model`, and the apps lying in either Trash.
QList<AppIdentity> knownApps(const AppListModel &model, const QString &home);

/// The orphan groups, in identifier order. The protected apps are read from their settings file.
QCoro::Task<QList<OrphanGroup>> find(PluvoEnvironment::Paths paths, bool canReadContainers, QList<AppIdentity> known);

/// The size of every item of the groups.
QCoro::Task<QMap<QString, qint64>> sizes(QList<OrphanGroup> groups);

/// A removal of the items of the groups, one request per group of which something goes; no bundle
/// goes with them. The `unticked` items and those never to offer (`PlanVetting::isExcluded` of
/// `excluded`) stay, and the result says so.
RemovalPlan plan(const QList<OrphanGroup> &groups, const QMap<QString, qint64> &sizes,
    const QSet<QString> &unticked = {}, const QStringList &excluded = {});

} // namespace OrphanSearch
