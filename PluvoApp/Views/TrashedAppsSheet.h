#pragma once

#include "Records/AppRow.h"
#include "Records/RemovalPlan.h"
#include "Views/SheetView.h"

class PathLine;
class StayingLine;
class UxButton;
class UxLabel;

/// The sheet shown when apps were moved to the Trash by hand and left files behind: for each app
/// its name, how many of its items will move and how much space they take, those items grouped and
/// ticked as the detail pane ticks them, what stays in place and why, and the items probably its
/// own, unticked; then Keep (Escape) or Move to Trash (Return), which moves the ticked ones. An
/// item never to offer stays, shown with that reason, no box and "Offer again"; every other line
/// offers "Never offer this item".
class TrashedAppsSheet final : public SheetView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashedAppsSheet)

public:
    /// `rows`: the apps in the Trash with their scans; their bundles are never offered. `excluded`:
    /// the items never to offer (`PlanVetting::isExcluded`).
    TrashedAppsSheet(
        QList<AppRow> rows, const QString &home, const QStringList &excluded = {}, QWidget *parent = nullptr);

    const QList<AppRow> &rows() const { return m_rows; }
    /// The ticked items as a removal plan; nothing when none is ticked.
    std::optional<RemovalPlan> plan() const;

    UxLabel *headline() const { return m_headline; }
    QList<PathLine *> pathLines() const { return m_lines; }
    QList<StayingLine *> stayingLines() const { return m_staying; }
    UxButton *keepButton() const { return m_keep; }
    UxButton *confirmButton() const { return m_confirm; }
    /// The word that moved background jobs stop; absent when no user launch agent is offered.
    UxLabel *stops() const { return m_stops; }

    /// How many of the items an app left will move and how much space they take, as the sheet
    /// says it: the ticked ones that may move.
    static QString leftText(const AppRow &row, const QStringList &excluded = {});
    /// While the list loads or a removal runs, "Move to Trash" waits, and the sheet says why.
    void setWaiting(bool waiting);
    UxLabel *waitNote() const { return m_wait; }

Q_SIGNALS:
    void confirmed();
    void kept();
    /// "Never offer this item" on one of the lines, and "Offer again" beside an excluded one.
    void exclusionRequested(const QString &path);
    void inclusionRequested(const QString &path);

private:
    QWidget *buildApp(const AppRow &row, const QString &home);
    void setChecked(const QString &path, const QString &rowId, bool checked);
    void updateConfirm();

    QList<AppRow> m_rows;
    QStringList m_excluded;
    UxLabel *m_headline;
    QList<PathLine *> m_lines;
    QList<StayingLine *> m_staying;
    UxButton *m_keep;
    UxButton *m_confirm;
    UxLabel *m_wait;
    bool m_waiting = false;
    QHash<QString, std::pair<UxLabel *, UxLabel *>> m_leftLabels; ///< by app: its name and its count
    UxLabel *m_stops = nullptr;
};
