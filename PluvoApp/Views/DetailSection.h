#pragma once

#include "Records/AppRow.h"

#include <QWidget>

class PathLine;
class QVBoxLayout;
class StayingLine;
class UxLabel;

/// The detail pane's section for one app: its name and the size of what is ticked, then the
/// bundle and its leftovers in groups, each path with its checkbox and size, the items left in
/// place with the reason (among them the items never to offer), and the notice when some
/// locations could not be searched. Every leftover's line offers "Never offer this item".
class DetailSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailSection)

public:
    /// `excluded`: the items never to offer (`PlanVetting::isExcluded`).
    DetailSection(const AppRow &row, QString home, const QStringList &excluded, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    /// Shows the row as it is now, with `plannedBytes` as what its removal would move; the groups
    /// are rebuilt only when the scan or the excluded items changed, which the answer tells.
    bool setRow(const AppRow &row, bool selected, const QStringList &excluded, qint64 plannedBytes);

    QList<PathLine *> pathLines() const { return m_lines; }
    /// The items left in place, in order, each with why.
    QList<StayingLine *> stayingLines() const;
    QString sizeText() const;
    bool showsNotSelected() const;

Q_SIGNALS:
    void checkedChanged(const QString &path, const QString &rowId, bool checked);
    void openAccessRequested();
    /// "Never offer this item" on one of its lines.
    void exclusionRequested(const QString &path);
    /// "Offer again" beside one of its excluded items.
    void inclusionRequested(const QString &path);

private:
    void rebuildGroups(const AppRow &row);
    void addGroup(const QString &title, const QList<Leftover> &items, const QString &note);
    /// `excluded`: the items never to offer, which stay after the others.
    void addLeftInPlace(const QList<Leftover> &items, const QStringList &excluded);
    void connectLine(PathLine *line);
    void addPermissionNotice();
    /// `reason`: why the item was found, shown with its full path; empty for the bundle.
    PathLine *addPathLine(QVBoxLayout *group, const QString &path, const QString &note, const QString &reason);

    QString m_id;
    QString m_home;
    std::optional<LeftoverScan> m_scan;
    QStringList m_excluded;
    UxLabel *m_name;
    UxLabel *m_notSelected;
    UxLabel *m_size;
    QVBoxLayout *m_appGroup;
    QWidget *m_groups;
    QList<PathLine *> m_lines;
};
