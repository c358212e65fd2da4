#pragma once

#include "foundation/KQTheming.h"
#include "platform/core/text/Color.h"

class KQThemeHelper {
public:
    // White text on the dark family (kind exactly 1), black on everything else.
    static platform::Color itemTextColorForThemeColor(KQThemeKind theme);

    KQThemeHelper() = delete;
};
