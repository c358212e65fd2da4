/*
 * Reads and writes alignment as one field of the paragraph-style attribute, which lives both in
 * the text storage and in the typing attributes. The getter looks at the first character alone;
 * the setter copies each style run with the new alignment, writes the copies back, then updates
 * the typing attributes. Neither path goes through the editing protocol, so the setter asks no
 * delegate and records no undo here.
 */
#include "platform/ui/text/TextView.h"

#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/TextStorage.h"

#include <utility>
#include <vector>

namespace platform {

TextAlignment TextView::alignment() const
{
    const Value v = textStorage_->length() > 0 ? textStorage_->attributesAtIndex(0).value(NSParagraphStyleAttributeName)
                                               : typingAttributes_.value(NSParagraphStyleAttributeName);
    if (const ParagraphStyle* style = v.as<ParagraphStyle>())
        return style->alignment;
    return ParagraphStyle::defaultParagraphStyle().alignment;
}

void TextView::setAlignment(TextAlignment alignment)
{
    const auto aligned = [alignment](const Value& v) {
        const ParagraphStyle* style = v.as<ParagraphStyle>();
        ParagraphStyle result = style ? *style : ParagraphStyle::defaultParagraphStyle();
        result.alignment = alignment;
        return result;
    };
    // Gathered before writing, so no attribute changes while the runs are being walked. A run with
    // no paragraph style gets the default style with the new alignment.
    std::vector<std::pair<Range, ParagraphStyle>> styles;
    textStorage_->attributedString().enumerateAttribute(
        NSParagraphStyleAttributeName, Range{0, textStorage_->length()},
        [&](const Value& v, Range r, bool*) { styles.emplace_back(r, aligned(v)); });
    // One edit for the layout, however many styles the text holds.
    textStorage_->beginEditing();
    for (const auto& [range, style] : styles)
        textStorage_->addAttribute(NSParagraphStyleAttributeName, style, range);
    textStorage_->endEditing();
    typingAttributes_.set(NSParagraphStyleAttributeName, aligned(typingAttributes_.value(NSParagraphStyleAttributeName)));
    setNeedsDisplay(true);
}

}  // namespace platform
