#pragma once

#include "Records/AppRow.h"
#include "Records/RemovalPlan.h"

#include <optional>

/// What resetting an app offers, built from its row's scan: the items the app makes again when
/// they are missing (caches, saved state, logs, web storage, cookies, preferences), ticked; its
/// data (application support, containers, group containers), shown unticked; and the items it
/// shares with another app or that the person chose never to be offered, shown and never ticked.
/// The bundle and everything else the finder found (launch agents, scripts, the system area) are
/// never offered.
class ResetPlanBuilder final
{
public:
    enum class Group { regenerable, appData, shared, excluded };

    struct Item {
        QString path;
        QString location; ///< the Library folder it lies in: "Caches", "Preferences/ByHost", ...
        Group group = Group::regenerable;
        LeftoverReason reason;
        QString sharedWith; ///< the other app's name; empty unless `shared`
        qint64 bytes = 0;

        friend bool operator==(const Item &, const Item &) = default;
    };

    /// `home` is the user's home folder, whose Library the items lie in; `excluded` the items never
    /// to offer (`PlanVetting::isExcluded`).
    ResetPlanBuilder(const AppRow &row, const QString &home, const QStringList &excluded = {});

    const AppRow &row() const { return m_row; }
    /// In the finder's order: the Library folders in their table order, names sorted in each.
    const QList<Item> &items() const { return m_items; }
    bool isTicked(const QString &path) const { return m_ticked.contains(path); }
    /// Ticks or unticks an offered item; a shared or excluded item, or a path not offered, stays
    /// unticked.
    void setTicked(const QString &path, bool ticked);
    /// The ticked items' paths, in item order.
    QStringList tickedPaths() const;
    /// The ticked items as a plan that resets the app; nothing when none is ticked.
    std::optional<RemovalPlan> plan() const;

    /// The Library folders whose items an app makes again, ticked by default.
    static const QStringList &regenerableLocations();
    /// The Library folders that hold an app's data, offered unticked.
    static const QStringList &appDataLocations();

private:
    AppRow m_row;
    QList<Item> m_items;
    QSet<QString> m_ticked;
};
