#pragma once

#include "Model/AppListModel.h"

#include <QAbstractListModel>

class AppIconCache;

/// The rows of the list pane for a `QListView`: one item per visible app of the list model, in
/// its order, then one item for the drag hint. It holds the visible rows as the model last
/// published them, so that painting never recomputes the filter or the search. Check state picks the app, and the
/// accessible text and description carry what a row shows, so screen readers and automation read it too.
class AppListItemModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppListItemModel)

public:
    enum Role {
        idRole = Qt::UserRole + 1, ///< the app's bundle path; empty for the hint
        statusRole, ///< the status line
        statusColorRole, ///< `StatusColor` of the status line
        sizeRole, ///< the size text, empty until the scan has arrived
        runningRole,
        focusedRole,
        pluvoingRole, ///< picked while a removal runs: the icon leaves
        iconRole, ///< the icon, or a null pixmap for the neutral glyph
        hintRole, ///< true for the drag hint after the rows
        protectedRole, ///< the person protected the app: it cannot be picked
    };
    /// Accent for what asks for attention (running, unused for long), neutral for a protected
    /// app (a choice the user made, no warning), faint otherwise.
    enum class StatusColor { accent, neutral, faint };

    AppListItemModel(AppListModel &model, AppIconCache &icons, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    /// The number of app rows, without the hint.
    int appCount() const { return int(m_rows.size()); }
    QModelIndex indexOf(const QString &id) const;

    static QString hintText();

Q_SIGNALS:
    /// The items have caught up with a change of the list model. Views that read both follow
    /// this, not the list model, so they never see the items one change behind.
    void refreshed();

private:
    void refresh();
    /// Whether `rows` are the apps shown now, in another order.
    bool isReordering(const QList<AppRow> &rows) const;
    const AppRow *rowAt(const QModelIndex &index) const;
    QString statusText(const AppRow &row) const;
    bool isCheckable(const AppRow &row) const;

    AppListModel &m_model;
    AppIconCache &m_icons;
    QList<AppRow> m_rows;
};
