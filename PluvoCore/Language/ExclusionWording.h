#pragma once

#include <QString>

/// The words of the items never to offer again: the command on a path line, what an excluded item
/// says where it stays, and the notice after the command. Shared by the window's panes and sheets.
namespace ExclusionWording {

/// The path line's command, "Never offer this item".
QString action();
/// What the command does, for assistive technology.
QString actionDescription();
/// Why an excluded item stays, shown beside it.
QString stayNote();
/// The notice once `shownPath` is on the list.
QString excludedNotice(const QString &shownPath);

} // namespace ExclusionWording
