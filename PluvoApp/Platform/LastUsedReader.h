#pragma once

#include <QDateTime>

#include <optional>

/// When an application was last opened, as macOS records it on the bundle.
namespace LastUsedReader {

/// The date in the bundle's `com.apple.lastuseddate#PS` attribute, or nothing.
std::optional<QDateTime> lastUsed(const QString &path);

} // namespace LastUsedReader
