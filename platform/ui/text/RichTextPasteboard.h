#pragma once

#include "platform/core/text/AttributedString.h"

#include <memory>
#include <optional>

namespace platform {

class Pasteboard;

// Text on a pasteboard in its rich and plain forms. Writing puts one item
// with RTF ("public.rtf") and the plain string. Reading rich text gives back
// exactly what a text view of this process wrote, as long as the pasteboard
// has not changed since; any other content reads as its plain string (there
// is no RTF reader), which the caller styles itself.
class RichTextPasteboard {
public:
    static bool write(Pasteboard& pasteboard, const AttributedString& text, bool rich);
    // The rich text when the pasteboard still holds what write put there.
    static std::optional<AttributedString> readRich(Pasteboard& pasteboard);
    static std::optional<QString> readPlain(Pasteboard& pasteboard);
};

}  // namespace platform
