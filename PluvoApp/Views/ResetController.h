#pragma once

#include <QObject>
#include <QPointer>

class AppListModel;
class ResetSheet;
class SheetHost;

/// Resetting one app from the list: checks that the app may be reset now, waits for its files
/// to be found, offers them in a sheet and, once confirmed, runs the reset as the model's removal
/// of those items, so it is journaled, shown and put back as a removal is.
class ResetController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResetController)

public:
    /// `window` carries the sheet; `home` is the user's home, whose Library the items lie in.
    ResetController(AppListModel &model, const QString &home, QWidget *window);

    /// The sheet while it is up, else null.
    ResetSheet *sheet() const;
    SheetHost *host() const { return m_host; }

public Q_SLOTS:
    /// Offers the reset of the row with this id; a running or protected app is refused with a
    /// notice, and an app with nothing to reset says so.
    void request(const QString &id);

Q_SIGNALS:
    /// Why nothing was offered, for the window to show.
    void notice(const QString &text);

private:
    void offer(const QString &id);
    void close();

    AppListModel &m_model;
    QString m_home;
    SheetHost *m_host;
};
