#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// What a list of removals shows of one journal, without holding its items.
struct JournalSummary {
    QString file;
    QDateTime removedAt; ///< UTC
    std::optional<QDateTime> undoneAt; ///< UTC
    qsizetype itemCount = 0;

    friend bool operator==(const JournalSummary &, const JournalSummary &) = default;
};
