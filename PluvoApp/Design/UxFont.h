#pragma once

#include <QFont>

/// The text styles of the window, from the largest to the smallest.
enum class UxTextStyle { headline, title2, title3, body, callout, caption, caption2 };

/// The font of a text style at its usual weight; the one table of sizes and weights lives behind it.
QFont uxFont(UxTextStyle style);
/// The font of a text style at another weight.
QFont uxFont(UxTextStyle style, QFont::Weight weight);

/// Reads the system's font database and the styles' fonts on a pool thread, so that the window's
/// first text does not wait for them on the GUI thread. Call once, as soon as the application
/// object exists; text drawn meanwhile simply waits for what is still being read.
void uxWarmUpFonts();
