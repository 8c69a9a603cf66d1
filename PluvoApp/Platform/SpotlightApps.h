#pragma once

#include <QStringList>

/// Every application bundle the Spotlight index knows, wherever it lies on disk.
namespace SpotlightApps {

/// The bundle paths the query tool prints, in its order; empty when the tool cannot be started.
/// Blocks until the tool has finished.
QStringList find(const QString &tool = QStringLiteral("/usr/bin/mdfind"));

} // namespace SpotlightApps
