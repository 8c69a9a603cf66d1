#pragma once

#include <QObject>
#include <QStringList>

/// "Never offer this item" and "Offer again" from any pane or sheet: puts the item on the list of
/// items never to offer (`Exclusions`, under its lock) or takes it off, then tells the list as it
/// now stands. A list that cannot be read or written is left as it is and says why.
class ExclusionController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExclusionController)

public:
    /// `home` is the user's home, whose config folder holds the list; `parent` owns the controller.
    explicit ExclusionController(const QString &home, QObject *parent = nullptr);

public Q_SLOTS:
    /// By value: the line that asked may be rebuilt, and its path with it, once the model changes.
    void exclude(QString path);
    void include(QString path);

Q_SIGNALS:
    /// Why the list could not change, for the window to show and assistive technology to announce.
    void notice(const QString &text);
    /// What changed, likewise; not a warning.
    void done(const QString &text);
    /// The items never to offer, as the list now holds them.
    void excludedChanged(const QStringList &paths);

private:
    void change(const QString &path, bool exclude);

    QString m_home;
};
