#pragma once

#include "platform/core/base/Value.h"

// Restyles a loaded document dictionary before the editor shows it.
// Stateless; safe on any thread.
class KQOutlinePatcher {
public:
    static platform::Dictionary checkAndPatchOutlineDict(const platform::Dictionary& dict);
    // The title's rich text at 18 points black, every item text at 14 points
    // black, every note at 12 points in the window-frame colour; plain texts,
    // the order of the items and all other keys stay.
    static platform::Dictionary setDefaultFontSizeAndColorInOutlineDict(const platform::Dictionary& dict);
};
