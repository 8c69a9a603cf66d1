#pragma once

#include <QString>

/// The words of the app list: an application's state, the summary of the unused ones, and what
/// an empty list says.
namespace ListWording {

QString running();
QString inBackground();
/// "2 apps not used for 6+ months".
QString unusedHeadline(qint64 apps);
/// The empty list under the unused filter.
QString noUnusedApps();
/// The empty list of a search.
QString noMatches();

} // namespace ListWording
