#pragma once

class QEvent;
class QPalette;

/// The two system settings the design follows: light or dark appearance, and reduce motion.
namespace UxAppearance {

/// Dark when the application palette's window colour is dark; every other palette is light.
bool isDark();
/// True when the platform theme has general interface effects switched off.
bool reduceMotion();
/// True for the events after which a view must take its colours again (palette or theme changed).
bool isChange(const QEvent *event);
/// `base` with the window and text colours of the chosen appearance, for a forced appearance.
QPalette palette(bool dark, QPalette base);

} // namespace UxAppearance
