/*
 * Holds the palette as pairs of light and dark values and turns a pair into a QColor on request.
 * color() asks UxAppearance for the current appearance and passes it to resolved(), so a colour
 * kept by a caller does not follow a later change, while the token does.
 */
#include "Design/UxColor.h"

#include "Design/UxAppearance.h"

QColor UxColor::resolved(bool dark) const
{
    // The parameter hides the member of the same name, hence `this->`.
    const quint32 value = dark ? this->dark : light;
    // Takes one byte per channel and ignores the top one: 0xD9541E becomes 217, 84, 30.
    return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

QColor UxColor::color() const
{
    return resolved(UxAppearance::isDark());
}

UxColor uxDynamic(quint32 light, quint32 dark)
{
    return UxColor {.light = light, .dark = dark};
}

// Each token is built once on first use and kept for the life of the process; none caches a resolved colour.

const UxColor &uxBg()
{
    static const UxColor token = uxDynamic(0xFFFFFF, 0x171614);
    return token;
}

const UxColor &uxCard()
{
    static const UxColor token = uxDynamic(0xFFFFFF, 0x242320);
    return token;
}

const UxColor &uxInk()
{
    static const UxColor token = uxDynamic(0x211E19, 0xF2F1EC);
    return token;
}

const UxColor &uxBody()
{
    static const UxColor token = uxDynamic(0x46423A, 0xC9C6BD);
    return token;
}

const UxColor &uxMuted()
{
    static const UxColor token = uxDynamic(0x6E6A5F, 0x9B968A);
    return token;
}

const UxColor &uxFaint()
{
    // The muted pair with its two values swapped.
    static const UxColor token = uxDynamic(0x9B968A, 0x6E6A5F);
    return token;
}

const UxColor &uxLine()
{
    static const UxColor token = uxDynamic(0xE2E1DC, 0x35332E);
    return token;
}

const UxColor &uxCardBorder()
{
    static const UxColor token = uxDynamic(0x211E19, 0xE8E6DF);
    return token;
}

const UxColor &uxAccent()
{
    static const UxColor token = uxDynamic(0xD9541E, 0xE8622C);
    return token;
}

const UxColor &uxDanger()
{
    static const UxColor token = uxDynamic(0xC62828, 0xFF6B5E);
    return token;
}

const UxColor &uxShadow()
{
    static const UxColor token = uxDynamic(0xEBEAE6, 0x000000);
    return token;
}

const UxColor &uxPrimaryButtonBg()
{
    // The same pair as uxInk(), with uxBg()'s pair for the text, so the button inverts the page.
    static const UxColor token = uxDynamic(0x211E19, 0xF2F1EC);
    return token;
}

const UxColor &uxPrimaryButtonFg()
{
    static const UxColor token = uxDynamic(0xFFFFFF, 0x171614);
    return token;
}
