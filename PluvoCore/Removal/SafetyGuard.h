#pragma once

#include "Records/SafetyRejection.h"
#include "System/SystemRoot.h"

#include <QString>

#include <optional>

/// The path rules every item passes just before it goes to the Trash: which application bundles
/// and which leftovers of the user's Library may be moved. A stateless value, safe on any thread.
class SafetyGuard final
{
public:
    SafetyGuard(const QString &home, const SystemRoot &root);

    /// The home folder with `.` and `..` removed.
    const QString &home() const { return m_home; }
    /// The same folder with every symbolic link in it resolved.
    const QString &resolvedHome() const { return m_resolvedHome; }

    /// The rules for an application bundle, applied both to the path as written and to where its
    /// links lead; empty when it may go.
    std::optional<SafetyRejection> checkApp(const QString &path) const;
    /// The rules for an item an application left behind; empty when it may go.
    std::optional<SafetyRejection> checkLeftover(const QString &path) const;

    /// The real folder (every link resolved) that an accepted leftover sits in: its root folder
    /// inside the resolved home, where the link test expects it.
    QString checkedFolder(const QString &leftover) const;

    friend bool operator==(const SafetyGuard &, const SafetyGuard &) = default;

private:
    QString library() const;
    /// Where a leftover under ~/Library really is when no link leads elsewhere.
    QString expectedRealPath(const QString &clean) const;

    QString m_home;
    QString m_resolvedHome;
    SystemRoot m_root;
    SystemRoot m_resolvedRoot;
};
