/*
 * Swaps $XDG_CONFIG_HOME for the given folder at construction and puts the earlier state back at
 * destruction.
 */
#include "ConfigHome.h"

#include <QFile>

using namespace Qt::StringLiterals;

ConfigHome::ConfigHome(const QString &folder)
    : m_folder(folder)
    , m_saved(qgetenv("XDG_CONFIG_HOME"))
    , m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
}

ConfigHome::~ConfigHome()
{
    // Unset and set but empty both save as empty bytes, so the flag tells them apart.
    if (m_wasSet)
        qputenv("XDG_CONFIG_HOME", m_saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString ConfigHome::protectedFile() const
{
    return m_folder + u"/Trellow Pluvo/protected.json"_s;
}

QString ConfigHome::excludedFile() const
{
    return m_folder + u"/Trellow Pluvo/excluded.json"_s;
}
