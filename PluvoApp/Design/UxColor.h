#pragma once

#include <QColor>

/// A colour with one value for the light and one for the dark appearance (0xRRGGBB each, alpha 1).
/// It resolves when asked, so a view that paints again after an appearance change gets the new value.
struct UxColor {
    quint32 light = 0;
    quint32 dark = 0;

    QColor resolved(bool dark) const;
    /// The value for the application's current appearance.
    QColor color() const;

    friend bool operator==(const UxColor &, const UxColor &) = default;
};

UxColor uxDynamic(quint32 light, quint32 dark);

// The thirteen colour tokens: the only colours the views paint with, apart from white and clear.
const UxColor &uxBg();
const UxColor &uxCard();
const UxColor &uxInk();
const UxColor &uxBody();
const UxColor &uxMuted();
const UxColor &uxFaint();
const UxColor &uxLine();
const UxColor &uxCardBorder();
const UxColor &uxAccent();
const UxColor &uxDanger();
const UxColor &uxShadow();
const UxColor &uxPrimaryButtonBg();
const UxColor &uxPrimaryButtonFg();
