#pragma once

#include <QWidget>

class PathCheckBox;
class UxLabel;

/// One path of a detail section that can go to the Trash: its checkbox, the path with the home
/// folder as "~", the group's note when there is one, and its size; the full path and why the
/// item was found show as its tooltip.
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

Q_SIGNALS:
    void checkedChanged(const QString &path, bool checked);

private:
    void describe();

    QString m_path;
    QStringList m_about; ///< the group's note and why the item was found, as far as there are any
    PathCheckBox *m_check;
    UxLabel *m_size;
};
