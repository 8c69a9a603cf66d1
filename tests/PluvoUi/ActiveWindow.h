#pragma once

class QWidget;

/// Shows `widget` as the active window, as it is when the user types into it, so that window
/// shortcuts such as Escape and Return reach it. Returns whether it became active.
bool showActive(QWidget &widget);
