#pragma once

#include <QString>

/// Where the macOS-shaped file system starts: "/" on a Mac, any folder for tests and the demo.
/// Every absolute macOS location of the system ("/Applications", "/Library", the "/System/" and
/// "/Volumes/" tests) is placed under it, so the same rules run unchanged on a tree elsewhere.
class SystemRoot final
{
public:
    explicit SystemRoot(const QString &root = QStringLiteral("/"));

    QString root() const;
    /// An absolute macOS path placed under the root: "/Library" → "<root>/Library".
    QString path(const QString &absolute) const;
    /// Whether `path` lies below the absolute macOS folder `prefix` (given with its trailing slash).
    bool contains(const QString &prefix, const QString &path) const;

    friend bool operator==(const SystemRoot &, const SystemRoot &) = default;

private:
    QString m_root; ///< no trailing slash; empty for "/"
};
