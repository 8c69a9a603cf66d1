/*
 * Builds the shared font on first use and returns that same object afterwards.
 */
#include "Design/UxButtonGeometry.h"

#include "Design/UxFont.h"

namespace UxButtonGeometry {

const QFont &font()
{
    static const QFont font = uxFont(UxTextStyle::body, QFont::Bold);
    return font;
}

} // namespace UxButtonGeometry
