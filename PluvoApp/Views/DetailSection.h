#pragma once

#include "Records/AppRow.h"

#include <QWidget>

class PathLine;
class QVBoxLayout;
class UxLabel;

/// The detail pane's section for one app: its name and the size of what is ticked, then the
/// bundle and its leftovers in groups, each path with its checkbox and size, the items left in
/// place with the reason, and the notice when some locations could not be searched.
class DetailSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailSection)

public:
    DetailSection(const AppRow &row, QString home, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    /// Shows the row as it is now; the groups are rebuilt only when the scan changed.
    void setRow(const AppRow &row, bool selected);

    QList<PathLine *> pathLines() const { return m_lines; }
    QString sizeText() const;
    bool showsNotSelected() const;

Q_SIGNALS:
    void checkedChanged(const QString &path, const QString &rowId, bool checked);
    void openAccessRequested();

private:
    void rebuildGroups(const AppRow &row);
    void addGroup(const QString &title, const QList<Leftover> &items, const QString &note);
    void addPermissionNotice();
    /// `reason`: why the item was found, shown with its full path; empty for the bundle.
    PathLine *addPathLine(QVBoxLayout *group, const QString &path, const QString &note, const QString &reason);

    QString m_id;
    QString m_home;
    std::optional<LeftoverScan> m_scan;
    UxLabel *m_name;
    UxLabel *m_notSelected;
    UxLabel *m_size;
    QVBoxLayout *m_appGroup;
    QWidget *m_groups;
    QList<PathLine *> m_lines;
};
