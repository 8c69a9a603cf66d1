#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

class PathCheckBox;
class UxLabel;

/// One path of a detail section that can go to the Trash: its checkbox, the path with the home
/// folder as "~", the group's note when there is one, and its size; the full path and why the
/// item was found show as its tooltip. A line that may be excluded offers "Never offer this item"
/// in its context menu (the menu key or Shift+F10 on its checkbox) and as its checkbox's
/// accessible action.
class PathLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PathLine)

public:
    PathLine(const QString &path, const QString &shownPath, const QString &note, const QString &reason,
        QWidget *parent = nullptr);

    const QString &path() const { return m_path; }
    PathCheckBox *checkBox() const { return m_check; }
    QString sizeText() const;

    void setState(bool checked, qint64 bytes);

    /// Offers the command that puts this item on the list of items never to offer.
    void setExcludable(bool excludable);
    bool isExcludable() const { return m_excludable; }
    /// The command itself, as the menu and the accessible action run it: `exclusionRequested` follows
    /// on the next turn of the event loop.
    void requestExclusion();
    /// The context menu while it is up, else null.
    QMenu *menu() const { return m_menu; }

Q_SIGNALS:
    void checkedChanged(const QString &path, bool checked);
    void exclusionRequested(const QString &path);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void describe();
    void showMenu(const QPoint &globalPos);
    QPoint keyboardMenuPlace() const;

    QString m_path;
    QStringList m_about; ///< the group's note and why the item was found, as far as there are any
    PathCheckBox *m_check;
    UxLabel *m_size;
    bool m_excludable = false;
    QPointer<QMenu> m_menu;
    std::optional<qint64> m_bytes; ///< what `m_size` shows
};
