/*
 * Sorts an app's scanned leftovers into groups by the Library folder each lies in, and turns the
 * ticked ones into a removal plan marked as a reset. The constructor does all the sorting and sets
 * the initial ticks. Later calls change only the set of ticked paths, from which the plan is built
 * anew on each request.
 */
#include "Model/ResetPlanBuilder.h"

#include "Model/PlanVetting.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The folder of the user's Library a found item lies directly in, or nothing for any other place.
std::optional<QString> locationOf(const QString &path, const QString &library)
{
    // The slash keeps a sibling such as "Library2" from passing as the Library.
    const QString prefix = library + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QString inside = path.mid(prefix.size());
    // The last slash is used so that nested folders stay whole: "Preferences/ByHost/x.plist" gives
    // "Preferences/ByHost". An item deeper down, as in "Caches/a/b", gives "Caches/a", which
    // neither table lists.
    const qsizetype slash = inside.lastIndexOf(u'/');
    if (slash <= 0)
        return std::nullopt;
    return inside.left(slash);
}

} // namespace

const QStringList &ResetPlanBuilder::regenerableLocations()
{
    static const QStringList locations {u"Caches"_s, u"Preferences"_s, u"Preferences/ByHost"_s,
        u"Saved Application State"_s, u"HTTPStorages"_s, u"WebKit"_s, u"Cookies"_s, u"Logs"_s};
    return locations;
}

const QStringList &ResetPlanBuilder::appDataLocations()
{
    static const QStringList locations {u"Application Support"_s, u"Containers"_s, u"Group Containers"_s};
    return locations;
}

ResetPlanBuilder::ResetPlanBuilder(const AppRow &row, const QString &home, const QStringList &excluded)
    : m_row(row)
{
    if (!row.scan)
        return;
    // Cleaning removes a doubled slash when the home folder is given with a trailing one; the
    // prefix test compares plain text.
    const QString library = QDir::cleanPath(home + u"/Library"_s);
    for (const Leftover &found : row.scan->items) {
        // The system area is never the user's to reset; the other kinds all lie in the user Library.
        if (found.kind.kind == LeftoverKind::Case::systemArea)
            continue;
        const std::optional<QString> location = locationOf(found.url, library);
        if (!location)
            continue;
        const bool regenerable = regenerableLocations().contains(*location);
        if (!regenerable && !appDataLocations().contains(*location))
            continue;
        Item item {.path = found.url,
            .location = *location,
            .group = regenerable ? Group::regenerable : Group::appData,
            .reason = found.reason,
            .sharedWith = {},
            .bytes = row.bytesOf(found.url)};
        // Being shared outranks being excluded, and both replace the group the folder gave.
        if (found.kind.kind == LeftoverKind::Case::shared) {
            item.group = Group::shared;
            item.sharedWith = found.kind.sharedWith;
        } else if (PlanVetting::isExcluded(found.url, excluded)) {
            item.group = Group::excluded;
        }
        // Tested after the regrouping, so a shared or excluded item in "Caches" starts unticked.
        if (item.group == Group::regenerable)
            m_ticked.insert(item.path);
        m_items.append(std::move(item));
    }
}

void ResetPlanBuilder::setTicked(const QString &path, bool ticked)
{
    const auto found
        = std::find_if(m_items.cbegin(), m_items.cend(), [&](const Item &item) { return item.path == path; });
    if (found == m_items.cend() || found->group == Group::shared || found->group == Group::excluded)
        return;
    if (ticked)
        m_ticked.insert(path);
    else
        m_ticked.remove(path);
}

QStringList ResetPlanBuilder::tickedPaths() const
{
    // Walks the items rather than the set, which has no order of its own.
    QStringList taken;
    for (const Item &item : m_items) {
        if (m_ticked.contains(item.path))
            taken.append(item.path);
    }
    return taken;
}

std::optional<RemovalPlan> ResetPlanBuilder::plan() const
{
    RemovalPlan plan;
    // Adding an empty list leaves the plan without requests, which is how no ticks becomes no
    // plan.
    plan.add(m_row, tickedPaths());
    if (plan.requests.isEmpty())
        return std::nullopt;
    plan.reset = true;
    return plan;
}
