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
class UxButton;
class UxLabel;

/// The leftovers of removed apps, in place of the panes: a line that says what they are, the
/// groups by identifier with their sizes, every item unticked, and "Move to Trash" for the ticked
/// ones; "Back to the list" returns. Nothing is ticked for the user, since no app vouches for them.
class OrphansView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrphansView)

public:
    OrphansView(QString home, QWidget *parent = nullptr);

    /// Shows the spinner until `setGroups`.
    void setSearching();
    void setGroups(QList<OrphanGroup> groups, QMap<QString, qint64> sizes);
    /// No groups, and in their place why none can be offered: these app folders could not be read.
    void setCannotTell(const QStringList &folders);

    bool isSearching() const;
    const QList<OrphanGroup> &groups() const { return m_groups; }
    QList<PathLine *> pathLines() const { return m_lines; }
    UxButton *backButton() const { return m_back; }
    UxButton *removeButton() const { return m_remove; }
    UxLabel *emptyLabel() const { return m_empty; }

    /// The ticked items as a removal plan; nothing when none is ticked.
    std::optional<RemovalPlan> plan() const;

Q_SIGNALS:
    void back();
    void removeRequested(const RemovalPlan &plan);

protected:
    bool event(QEvent *event) override;

private:
    QWidget *buildGroup(const OrphanGroup &group);

    QString m_home;
    QList<OrphanGroup> m_groups;
    QMap<QString, qint64> m_sizes;
    QSet<QString> m_ticked;
    QList<PathLine *> m_lines;
    QStackedWidget *m_content;
    QWidget *m_spinnerPage;
    ScrollPane *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    UxLabel *m_empty;
    UxButton *m_back;
    UxButton *m_remove;
};
