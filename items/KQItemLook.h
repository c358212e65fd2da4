#pragma once

#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"

#include <memory>

// The accent, fonts and colours an item row starts from and follows its
// style with. Every row of an outline has the same ones, so rows share one
// record rather than each holding copies; a row whose look changes takes the
// record the last change made when it has the same values, or a new one.
struct KQItemLook {
    platform::Color accent;
    platform::Font textFont;
    platform::Font noteFont;
    platform::Color textColor;
    platform::Color noteColor;

    friend bool operator==(const KQItemLook& a, const KQItemLook& b);

    // Black accent and text, Helvetica Neue 14 and 12, the window frame
    // colour for notes.
    static std::shared_ptr<const KQItemLook> initial();
    static std::shared_ptr<const KQItemLook> shared(const KQItemLook& look);
};
