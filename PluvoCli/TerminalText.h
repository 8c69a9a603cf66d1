#pragma once

#include <QString>

/// Text from files (names, bundle identifiers, paths) made safe to print on a terminal.
namespace TerminalText {

/// The text with every control character, and every character that reorders the text around it,
/// written out visibly ("\n", "\e", "\x7f", "\u{202e}"), so that what is printed can neither
/// move the cursor, recolour or erase the screen, nor break one line into two.
QString visible(const QString &text);

/// Whether the character is one that `visible` writes out.
bool needsEscape(char32_t c);

} // namespace TerminalText
