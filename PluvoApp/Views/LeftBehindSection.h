#pragma once

#include "Records/RemovalReport.h"

class QWidget;
class UxMinorCardFrame;

/// The result screen's card of what each removed app left on disk: every item with why it
/// stayed and what a person can do, items still in place revealable in the file manager.
namespace LeftBehindSection {

/// Null when nothing was left behind; `home` is written as "~" in the paths shown. The first lines
/// are there at once, the rest follow a few per turn of the event loop.
UxMinorCardFrame *make(const RemovalReport &report, const QString &home, QWidget *parent = nullptr);

} // namespace LeftBehindSection
