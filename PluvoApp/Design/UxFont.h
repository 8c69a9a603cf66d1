#pragma once

#include <QFont>

/// The text styles of the window, from the largest to the smallest.
enum class UxTextStyle { headline, title2, title3, body, callout, caption, caption2 };

/// The font of a text style at its usual weight; the one table of sizes and weights lives behind it.
QFont uxFont(UxTextStyle style);
/// The font of a text style at another weight.
QFont uxFont(UxTextStyle style, QFont::Weight weight);
