#pragma once

#include <QWidget>

class AppIconCache;
class AppListItemModel;
class AppListModel;
class AppRowsView;
class FilterBar;
class Hairline;
class QStackedWidget;
class UxButton;
class UxLabel;
class UxSpinner;

/// The left pane: the filter bar, the summary of unused apps with "Select all", and the list of
/// app rows (or an empty state), with the drag hint last. Dropped files are handed on through
/// `dropped()`. Everything it shows comes from the list model; it keeps no state of its own.
class AppListView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppListView)

public:
    explicit AppListView(AppListModel &model, QWidget *parent = nullptr);

    FilterBar *filterBar() const { return m_filterBar; }
    QWidget *unusedSummary() const { return m_summary; }
    UxButton *selectAllButton() const { return m_selectAll; }
    /// Under the unused summary while some unused apps are protected: how many "Select all" leaves out.
    UxLabel *protectedNote() const { return m_summaryProtected; }
    UxButton *showAllButton() const { return m_showAll; }
    AppRowsView *rowsView() const { return m_rows; }
    AppListItemModel *items() const { return m_items; }
    /// The text shown when the list is empty.
    QString emptyText() const;

    /// Passes the row's "Quit" on, by the row's id.
    void quit(const QString &id);

Q_SIGNALS:
    /// Files dropped on the pane, as absolute paths.
    void dropped(const QStringList &paths);
    void quitRequested(const QString &id);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *buildSummary();
    QWidget *buildEmptyState();
    void refresh();

    AppListModel &m_model;
    AppIconCache *m_icons;
    AppListItemModel *m_items;

    FilterBar *m_filterBar;
    Hairline *m_filterLine;
    QWidget *m_summary = nullptr;
    UxLabel *m_summaryHeadline = nullptr;
    UxLabel *m_summarySize = nullptr;
    UxLabel *m_summaryProtected = nullptr;
    UxSpinner *m_summarySpinner = nullptr;
    UxButton *m_selectAll = nullptr;
    Hairline *m_summaryLine;
    QStackedWidget *m_content;
    AppRowsView *m_rows;
    QWidget *m_empty = nullptr;
    UxLabel *m_emptyText = nullptr;
    UxButton *m_showAll = nullptr;
    UxLabel *m_emptyHint = nullptr;
};
