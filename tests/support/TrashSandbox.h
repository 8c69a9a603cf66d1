#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

/// Points the freedesktop Trash at a folder of the test's own while it lives, so that nothing a
/// test trashes reaches the real Trash, and reads back what was trashed from where.
class TrashSandbox final
{
public:
    /// `folder` must lie on the same file system as the items the test trashes.
    explicit TrashSandbox(const QString &folder);
    ~TrashSandbox();
    TrashSandbox(const TrashSandbox &) = delete;
    TrashSandbox &operator=(const TrashSandbox &) = delete;

    QString trashFolder() const;
    /// Original path → the item's path inside the Trash, from the Trash's info files.
    QMap<QString, QString> trashed() const;

private:
    QString m_folder;
    QByteArray m_home;
    QByteArray m_dataHome;
    bool m_hadDataHome = false;
};
