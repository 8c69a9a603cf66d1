/*
 * Feeds an item view from an AppListModel through a snapshot, m_rows, followed by one extra row of
 * hint text. Each change of the model runs refresh(), which takes new rows and reports them as a
 * reorder, a reset or a data change, so that the view loses no more state than it must. data()
 * reads app fields from the snapshot but asks the model itself for picks, focus, protection and
 * removal. setData() hands a pick to the model and emits nothing itself, so the view hears of it
 * through the changed signal and refresh().
 */
#include "Views/AppListItemModel.h"

#include "Language/Format.h"
#include "Language/Lang.h"
#include "Language/ListWording.h"
#include "System/ReleaseElsewhere.h"
#include "Views/AppIconCache.h"

using namespace Qt::StringLiterals;

AppListItemModel::AppListItemModel(AppListModel &model, AppIconCache &icons, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_icons(icons)
    , m_rows(model.visibleRows())
{
    connect(&m_model, &AppListModel::changed, this, &AppListItemModel::refresh);
    connect(&m_icons, &AppIconCache::iconReady, this, [this](const QString &bundlePath) {
        // The bundle path is also the row id, so it finds the row; an app filtered out meanwhile
        // gives an invalid index and is skipped.
        const QModelIndex index = indexOf(bundlePath);
        if (index.isValid())
            Q_EMIT dataChanged(index, index, {iconRole});
    });
}

QString AppListItemModel::hintText()
{
    return L(u"여기에 앱을 끌어다 놓아도 됩니다"_s, u"You can also drag apps here"_s);
}

int AppListItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_rows.isEmpty())
        return 0;
    // Three apps make four rows, with the hint at row 3; an empty list has no hint either.
    return int(m_rows.size()) + 1;
}

// The visible rows are taken once per change of the model, so that painting a row never
// recomputes the filter, the search or the unused order.
void AppListItemModel::refresh()
{
    const QList<AppRow> rows = m_model.visibleRows();
    const bool sameRows = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
            [](const AppRow &a, const AppRow &b) { return a.id() == b.id(); });
    if (!sameRows && isReordering(rows)) {
        // The same apps in another order (a new sort, a size that arrived): the view keeps its
        // place and its current row, which a reset would throw away.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        QStringList ids;
        // The ids must be read before m_rows is replaced, because data() looks the row up there.
        for (const QModelIndex &index : before)
            ids.append(index.data(idRole).toString());
        m_rows = rows;
        QModelIndexList after;
        // The hint row has no id and keeps its index, which still fits because a reorder leaves
        // the row count as it was.
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(ids[i].isEmpty() ? before[i] : indexOf(ids[i]));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    } else if (!sameRows) {
        beginResetModel();
        // Another list (a reload, a filter): the old rows may be the last holders of their scans.
        releaseElsewhere(std::exchange(m_rows, rows));
        endResetModel();
    } else {
        // The ids and their order match, but sizes, states or picks may differ, so the app rows
        // are all repainted. The hint's text does not depend on them and is left out.
        m_rows = rows;
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    }
    Q_EMIT refreshed();
}

bool AppListItemModel::isReordering(const QList<AppRow> &rows) const
{
    if (rows.size() != m_rows.size())
        return false;
    // With equal sizes and unique ids, finding every new id among the old ones proves the same
    // set. A, B, C becoming C, A, B is a reorder; becoming A, B, D is not.
    QSet<QString> shown;
    for (const AppRow &row : m_rows)
        shown.insert(row.id());
    return std::all_of(rows.cbegin(), rows.cend(), [&](const AppRow &row) { return shown.contains(row.id()); });
}

const AppRow *AppListItemModel::rowAt(const QModelIndex &index) const
{
    // The hint row also ends here, since its row number equals the size of m_rows. The pointer
    // leads into m_rows and holds until the next refresh().
    if (!index.isValid() || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows[index.row()];
}

QModelIndex AppListItemModel::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id() == id)
            return index(int(i));
    }
    return {};
}

bool AppListItemModel::isCheckable(const AppRow &row) const
{
    return !row.isRunning && !m_model.isProtected(row);
}

QString AppListItemModel::statusText(const AppRow &row) const
{
    // A protected app that runs says both: "Quit" follows the running state, as on every row.
    if (m_model.isProtected(row))
        return row.isRunning ? ListWording::protectedApp() + u" · "_s + ListWording::running()
                             : ListWording::protectedApp();
    if (row.isRunning)
        return ListWording::running();
    if (row.isActiveInBackground)
        return ListWording::inBackground();
    return Format::lastUsed(m_model.monthsSinceUse(row));
}

QVariant AppListItemModel::data(const QModelIndex &index, int role) const
{
    const AppRow *row = rowAt(index);
    if (!row) {
        // A null row is either the hint, just past the last app, or an index that answers nothing.
        const bool isHint = index.isValid() && index.row() == m_rows.size();
        if (!isHint)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return hintText();
        case hintRole:
            return true;
        default:
            return {};
        }
    }
    // Stays empty until the app has a scan, so an unknown size is not shown as zero.
    const QString size = row->scan ? Format::bytes(row->totalBytes()) : QString();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row->app.name;
    case Qt::AccessibleDescriptionRole: {
        QString status = statusText(*row);
        if (m_model.isProtected(*row))
            status = row->isRunning ? ListWording::protectedReason() + u", "_s + ListWording::running()
                                    : ListWording::protectedReason();
        return size.isEmpty() ? status : status + u", "_s + size;
    }
    case Qt::ToolTipRole:
        return row->app.url;
    case Qt::CheckStateRole:
        return m_model.selected().contains(row->id()) ? Qt::Checked : Qt::Unchecked;
    case idRole:
        return row->id();
    case statusRole:
        return statusText(*row);
    case statusColorRole: {
        // A protected app that runs passes on to the accent below, in step with its status text.
        if (m_model.isProtected(*row) && !row->isRunning)
            return int(StatusColor::neutral);
        // Background activity outranks being unused: an unused app that is active in the
        // background stays faint.
        const bool accent = row->isRunning || (!row->isActiveInBackground && m_model.isUnused(*row));
        return int(accent ? StatusColor::accent : StatusColor::faint);
    }
    case sizeRole:
        return size;
    case runningRole:
        return row->isRunning;
    case focusedRole:
        return m_model.focused() == row->id();
    case pluvoingRole:
        return m_model.isBeingRemoved(row->id());
    case iconRole:
        return m_icons.icon(row->id());
    case hintRole:
        return false;
    case protectedRole:
        return m_model.isProtected(*row);
    default:
        return {};
    }
}

bool AppListItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const AppRow *row = rowAt(index);
    if (!row || role != Qt::CheckStateRole || !isCheckable(*row))
        return false;
    const bool wanted = value.toInt() == Qt::Checked;
    // A copy: toggling can change the model's rows, and with them where `row` points.
    const QString id = row->id();
    // toggle() flips whatever is there, so a request for the state already held must stop here or
    // it would be reversed.
    if (wanted == m_model.selected().contains(id))
        return false;
    // The model flips the pick; a change outside `ready` is refused there and nothing changes.
    m_model.toggle(id);
    return m_model.selected().contains(id) == wanted;
}

Qt::ItemFlags AppListItemModel::flags(const QModelIndex &index) const
{
    const AppRow *row = rowAt(index);
    if (!row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isCheckable(*row))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
