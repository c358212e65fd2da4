#include "accessories/KQCategoriesViewController.h"

#include "foundation/KQBuiltInColorSchemes.h"

platform::Array KQCategoriesViewController::colorSchemes()
{
    return KQBuiltInColorSchemes::entries();
}
