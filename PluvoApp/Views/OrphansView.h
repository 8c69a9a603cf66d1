#pragma once

#include "Records/Orphan.h"
#include "Records/RemovalPlan.h"

#include <QMap>
#include <QSet>
#include <QWidget>

class PathLine;
class QStackedWidget;
class ScrollPane;
class QVBoxLayout;
class StayingLine;
class UxButton;
class UxLabel;

/// The leftovers of removed apps, in place of the panes: a line that says what they are, the
/// groups by identifier with their sizes, every item unticked, and "Move to Trash" for the ticked
/// ones; "Back to the list" returns. Nothing is ticked for the user, since no app vouches for them.
/// An item never to offer stays in its group with that reason, no box and "Offer again"; every
/// other line offers "Never offer this item".
class OrphansView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrphansView)

public:
    OrphansView(QString home, QWidget *parent = nullptr);

    /// Shows the spinner until `setGroups`.
    void setSearching();
    void setGroups(QList<OrphanGroup> groups, QMap<QString, qint64> sizes);
    /// The items never to offer (`PlanVetting::isExcluded`); the other ticks stay.
    void setExcluded(QStringList excluded);
    /// No groups, and in their place why none can be offered: these app folders could not be read.
    void setCannotTell(const QStringList &folders);

    bool isSearching() const;
    const QList<OrphanGroup> &groups() const { return m_groups; }
    QList<PathLine *> pathLines() const { return m_lines; }
    QList<StayingLine *> stayingLines() const { return m_staying; }
    UxButton *backButton() const { return m_back; }
    UxButton *removeButton() const { return m_remove; }
    UxLabel *emptyLabel() const { return m_empty; }

    /// The ticked items as a removal plan; nothing when none is ticked.
    std::optional<RemovalPlan> plan() const;

Q_SIGNALS:
    void back();
    void removeRequested(const RemovalPlan &plan);
    /// "Never offer this item" on one of the lines, and "Offer again" beside an excluded one.
    void exclusionRequested(const QString &path);
    void inclusionRequested(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();
    QWidget *buildGroup(const OrphanGroup &group);

    QString m_home;
    QList<OrphanGroup> m_groups;
    QMap<QString, qint64> m_sizes;
    QSet<QString> m_ticked;
    QStringList m_excluded;
    QList<PathLine *> m_lines;
    QList<StayingLine *> m_staying;
    QStackedWidget *m_content;
    QWidget *m_spinnerPage;
    ScrollPane *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    UxLabel *m_empty;
    UxButton *m_back;
    UxButton *m_remove;
};
