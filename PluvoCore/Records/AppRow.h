#pragma once

#include "Records/AppIdentity.h"
#include "Records/Leftover.h"

#include <QDateTime>
#include <QMap>

/// One line of the application list: an application and everything the model learned about it.
struct AppRow {
    AppIdentity app;
    std::optional<LeftoverScan> scan;
    QMap<QString, qint64> bytes; ///< allocated size by path text: the bundle and every scanned item
    bool isRunning = false;
    std::optional<QDateTime> lastUsed;
    bool isActiveInBackground = false;
    QSet<QString> unchecked; ///< path texts the user unticked
    /// Allocated size by path text of every related item of `scan`, kept out of `bytes` so that
    /// the app's own totals count only what the finder is sure of.
    QMap<QString, qint64> relatedBytes;
    QSet<QString> ticked; ///< path texts of related items the user ticked; the others stay unticked

    QString id() const { return app.url; }
    QSet<QString> selectablePaths() const;
    /// The related items of `scan`; none while it is absent.
    QSet<QString> relatedPaths() const;
    /// The ticked selectable paths, and the related items the user ticked.
    QSet<QString> checkedPaths() const;
    /// The size of the bundle, a found item or a related item; 0 when unknown.
    qint64 bytesOf(const QString &path) const;
    qint64 totalBytes() const;
    qint64 totalCheckedBytes() const;

    friend bool operator==(const AppRow &, const AppRow &) = default;
};
