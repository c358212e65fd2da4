/*
 * Answers geometry questions about a storage's text from one IncrementalTextLayout, built for the
 * first container's size and padding. Edits are passed on to that object, while a change of
 * storage, containers or geometry throws it away. Queries go through layout(), or layoutFor() when
 * they name a container, which builds and updates it on demand. The index conversions and the
 * glyph count read just the storage's length and cause no layout.
 */
#include "platform/ui/text/LayoutManager.h"

#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"

#include <algorithm>

namespace platform {

namespace {

// Lets lineFragments() return a reference even when there is no container to lay out in.
const std::vector<LineFragment> noFragments;

}  // namespace

void LayoutManager::setTextStorage(const std::shared_ptr<TextStorage>& storage)
{
    textStorage_ = storage;
    invalidate();
}

void LayoutManager::addTextContainer(const std::shared_ptr<TextContainer>& container)
{
    if (!container)
        return;
    containers_.push_back(container);
    // The container gets a link back to its manager, which removeTextContainerAtIndex clears again
    // before letting it go.
    container->layoutManager_ = sharedAs<LayoutManager>();
    invalidate();
}

void LayoutManager::removeTextContainerAtIndex(size_t index)
{
    if (index >= containers_.size())
        return;
    containers_[index]->layoutManager_.reset();
    containers_.erase(containers_.begin() + static_cast<std::ptrdiff_t>(index));
    invalidate();
}

void LayoutManager::textStorage_edited(TextStorage* storage, unsigned, Range newCharacterRange, qint64 changeInLength)
{
    // Comes before the early return, so a subclass holding measurements hears of the edit even
    // when no layout exists.
    layoutMayChange();
    if (!layout_)
        return;
    // An edit reported by some other storage has positions that say nothing about the text laid
    // out, so the layout is dropped rather than patched.
    if (!storage || storage != textStorage().get()) {
        invalidate();
        return;
    }
    layout_->textEdited(storage->attributedString(), newCharacterRange, changeInLength);
}

void LayoutManager::textContainerChangedGeometry(TextContainer*)
{
    // The size and padding are handed over when the layout is built, so new geometry takes a new
    // object. Any container causes this, not just the first.
    layoutMayChange();
    invalidate();
}

void LayoutManager::invalidate()
{
    layout_.reset();
}

const IncrementalTextLayout* LayoutManager::layout()
{
    if (containers_.empty())
        return nullptr;
    // A new object starts out needing layout, so a dropped layout is rebuilt in full by the update
    // below; one kept across edits redoes only the paragraphs that wait. Without a storage an
    // empty text is laid out, which still has its extra line.
    if (!layout_) {
        const TextContainer& first = *containers_.front();
        layout_ = std::make_unique<IncrementalTextLayout>(first.size(), first.lineFragmentPadding());
    }
    if (layout_->needsLayout()) {
        const auto storage = textStorage();
        paragraphLayouts_ += layout_->update(storage ? storage->attributedString() : AttributedString());
        ++layoutPasses_;
    }
    return layout_.get();
}

const IncrementalTextLayout* LayoutManager::layoutFor(const TextContainer* container)
{
    // Only the first container holds text. For any other one, or null, the callers get no layout
    // and answer with empty rectangles, an empty range or index 0.
    if (!container || containers_.empty() || containers_.front().get() != container)
        return nullptr;
    return layout();
}

void LayoutManager::ensureLayoutForTextContainer(const TextContainer* container)
{
    layoutFor(container);
}

qint64 LayoutManager::numberOfGlyphs() const
{
    const auto storage = textStorage();
    return storage ? storage->length() : 0;
}

Rect LayoutManager::usedRectForTextContainer(const TextContainer* container)
{
    const IncrementalTextLayout* l = layoutFor(container);
    return l ? l->usedRect() : Rect();
}

Rect LayoutManager::extraLineFragmentRect()
{
    const IncrementalTextLayout* l = layout();
    return l ? l->extraLineFragmentRect() : Rect();
}

Rect LayoutManager::extraLineFragmentUsedRect()
{
    const IncrementalTextLayout* l = layout();
    return l ? l->extraLineFragmentUsedRect() : Rect();
}

std::shared_ptr<TextContainer> LayoutManager::extraLineFragmentTextContainer()
{
    const IncrementalTextLayout* l = layout();
    // A zero rectangle stands for no extra line. A layout exists only when there is a container,
    // so front() is valid below.
    if (!l || l->extraLineFragmentRect() == Rect())
        return nullptr;
    return containers_.front();
}

Range LayoutManager::glyphRangeForCharacterRange(Range characterRange, Range* actualCharacterRange) const
{
    const qint64 n = numberOfGlyphs();
    // Clamps the location first and then the length to what is left: in a text of 10, {8, 5}
    // becomes {8, 2} and {12, 3} becomes {10, 0}.
    const qint64 location = std::clamp<qint64>(characterRange.location, 0, n);
    const Range r{location, std::clamp<qint64>(characterRange.length, 0, n - location)};
    if (actualCharacterRange)
        *actualCharacterRange = r;
    return r;
}

Range LayoutManager::characterRangeForGlyphRange(Range glyphRange, Range* actualGlyphRange) const
{
    return glyphRangeForCharacterRange(glyphRange, actualGlyphRange);
}

Range LayoutManager::glyphRangeForTextContainer(const TextContainer* container)
{
    const IncrementalTextLayout* l = layoutFor(container);
    return l ? l->characterRangeLaidOut() : Range{0, 0};
}

Rect LayoutManager::boundingRectForGlyphRange_inTextContainer(Range glyphRange, const TextContainer* container)
{
    const IncrementalTextLayout* l = layoutFor(container);
    if (!l)
        return Rect();
    return l->boundingRectForCharacterRange(glyphRangeForCharacterRange(glyphRange));
}

Rect LayoutManager::lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange)
{
    const auto& lines = lineFragments();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Range r = lines[i].characterRange;
        // Takes the first line ending after the index, or the last line for any index beyond. With
        // lines {0, 5} and {5, 4}, index 5 gives the second line and so does 9.
        if (glyphIndex < r.max() || i + 1 == lines.size()) {
            if (effectiveGlyphRange)
                *effectiveGlyphRange = r;
            return lines[i].rect;
        }
    }
    if (effectiveGlyphRange)
        *effectiveGlyphRange = Range{0, 0};
    return Rect();
}

Rect LayoutManager::lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range* effectiveGlyphRange)
{
    const auto& lines = lineFragments();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Range r = lines[i].characterRange;
        // Same choice of line as in lineFragmentRectForGlyphAtIndex, so both report the same glyph
        // range for an index.
        if (glyphIndex < r.max() || i + 1 == lines.size()) {
            if (effectiveGlyphRange)
                *effectiveGlyphRange = r;
            return lines[i].usedRect;
        }
    }
    if (effectiveGlyphRange)
        *effectiveGlyphRange = Range{0, 0};
    return Rect();
}

qint64 LayoutManager::characterIndexForPoint_inTextContainer(Point point, const TextContainer* container)
{
    const IncrementalTextLayout* l = layoutFor(container);
    return l ? l->characterIndexForPoint(point) : 0;
}

// The reference points into the layout object, so it must not be held across an edit, a geometry
// change or discardLayout().
const std::vector<LineFragment>& LayoutManager::lineFragments()
{
    const IncrementalTextLayout* l = layout();
    return l ? l->lineFragments() : noFragments;
}

}  // namespace platform
