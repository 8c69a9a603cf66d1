#pragma once

#include <QString>

#include <optional>

/// The short texts for byte counts and months of disuse that every front end shows.
namespace Format {

/// Decimal units (1 kB = 1,000 bytes) with the unit chosen to fit, in the user's locale.
QString bytes(qint64 count);
/// "Used recently", "Used 3 months ago", "Not used for over 1 year", "No usage record".
QString lastUsed(std::optional<qint64> months);
/// `path` with the home folder written as "~" ("~/Library/Caches/x"); other paths unchanged.
QString tildePath(const QString &path, const QString &home);

} // namespace Format
