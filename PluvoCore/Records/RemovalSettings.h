#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

/// What the person's settings say about removing, read anew whenever a removal is planned or run:
/// the protected apps, the items never to offer again, or why the settings cannot be read, in
/// which case nothing may be removed at all.
struct RemovalSettings {
    QSet<QString> protectedIDs;
    QStringList excludedPaths;
    /// Names the file that cannot be read and why; empty when the settings are usable.
    QString problem;

    bool isUsable() const { return problem.isEmpty(); }
    friend bool operator==(const RemovalSettings &, const RemovalSettings &) = default;
};
