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

    QString id() const { return app.url; }
    QSet<QString> selectablePaths() const;
    QSet<QString> checkedPaths() const;
    qint64 totalBytes() const;
    qint64 totalCheckedBytes() const;

    friend bool operator==(const AppRow &, const AppRow &) = default;
};
