#pragma once

#include <QByteArray>
#include <QString>

/// Points $XDG_CONFIG_HOME at a folder of the test's own while it lives, so that settings the
/// program writes (and the programs it starts write) never reach the user's own.
class ConfigHome final
{
public:
    explicit ConfigHome(const QString &folder);
    ~ConfigHome();
    ConfigHome(const ConfigHome &) = delete;
    ConfigHome &operator=(const ConfigHome &) = delete;

    /// Where the protected apps, and the items never to offer, are kept under it.
    QString protectedFile() const;
    QString excludedFile() const;

private:
    QString m_folder;
    QByteArray m_saved;
    bool m_wasSet;
};
