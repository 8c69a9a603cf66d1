#pragma once

class QAbstractScrollArea;

/// The scroll bars of the panes: thin, on a clear track, with a handle in the line colours, lying
/// over the content at the pane's edge instead of taking a gutter beside it.
namespace ScrollBarLook {

/// How wide the bar is where it lies over the content.
inline constexpr int extent = 10;

/// Styles the area's vertical bar; call again after an appearance change to redraw it.
void apply(QAbstractScrollArea &area);

} // namespace ScrollBarLook
