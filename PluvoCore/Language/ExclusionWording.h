#pragma once

#include <QString>

/// The words of the items never to offer again: the command on a path line, what an excluded item
/// says where it stays, the link that offers it again, and the notices after each. Shared by the
/// window's panes and sheets and the command line.
namespace ExclusionWording {

/// The path line's command, "Never offer this item".
QString action();
/// What the command does, for assistive technology.
QString actionDescription();
/// Why an excluded item stays, shown beside it.
QString stayNote();
/// The notice once `shownPath` is on the list.
QString excludedNotice(const QString &shownPath);
/// The link beside an excluded item that takes it off the list, and what it does.
QString includeAction();
QString includeDescription();
/// The notice once `shownPath` is off the list.
QString includedNotice(const QString &shownPath);

} // namespace ExclusionWording
