#pragma once

class QAbstractScrollArea;

/// The scroll bars of the panes: thin, on a clear track, with a handle in the line colours, so
/// that they follow the appearance like the rest of the window.
namespace ScrollBarLook {

/// Styles the area's vertical bar for the current appearance; call again after a change.
void apply(QAbstractScrollArea &area);

} // namespace ScrollBarLook
