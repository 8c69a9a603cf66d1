#pragma once

#include <QString>

class QWidget;
class UxLinkButton;

/// The "Show in Finder" link beside a path: it opens the folder that holds the item in the file
/// manager, since no file manager here can select one item.
namespace ShowInFinderLink {

UxLinkButton *make(const QString &path, QWidget *parent);

} // namespace ShowInFinderLink
