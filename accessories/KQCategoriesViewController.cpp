#include "accessories/KQCategoriesViewController.h"

#include "accessories/KQBuiltInColorSchemes.h"

platform::Array KQCategoriesViewController::colorSchemes()
{
    return KQBuiltInColorSchemes::entries();
}
