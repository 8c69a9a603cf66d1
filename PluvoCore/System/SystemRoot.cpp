/*
 * Places absolute macOS paths under a chosen folder by plain prefixing; "/" is kept as an empty
 * prefix, so "/Library" stays "/Library", not "//Library".
 */
#include "System/SystemRoot.h"

#include <QDir>

SystemRoot::SystemRoot(const QString &root)
{
    const QString clean = QDir::cleanPath(root);
    m_root = clean == u"/" ? QString() : clean;
}

QString SystemRoot::root() const
{
    return m_root.isEmpty() ? QStringLiteral("/") : m_root;
}

QString SystemRoot::path(const QString &absolute) const
{
    return m_root + absolute;
}

bool SystemRoot::contains(const QString &prefix, const QString &path) const
{
    return path.startsWith(this->path(prefix));
}
