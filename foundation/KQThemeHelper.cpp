/*
 * Chooses the item text colour from the theme kind alone.
 */
#include "foundation/KQThemeHelper.h"

platform::Color KQThemeHelper::itemTextColorForThemeColor(KQThemeKind theme)
{
    return theme == KQThemeKindDark ? platform::Color::whiteColor() : platform::Color::blackColor();
}
