/*
 * Keeps a table of paragraphs, each with its character range and its own layout, and stacks their
 * lines into one list in text coordinates. textEdited only repairs the table: it replaces the
 * paragraphs an edit reached, shifts the later ones and notes in firstWaiting_ where restacking
 * must begin. update lays out the paragraphs still lacking a layout, restacks from that index and
 * settles the extra line and the used rectangle. The queries read these results, or whole_ when it
 * is set, so after an edit they hold for the new text only once update has run.
 */
#include "platform/ui/text/IncrementalTextLayout.h"

#include "platform/core/text/ParagraphStyle.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/TextCharacters.h"

#include <algorithm>

namespace platform {

using TextCharacters::endOfParagraph;
using TextCharacters::isParagraphSeparator;

namespace {

double spacingBeforeParagraphAt(const AttributedString& text, qint64 start)
{
    // The style at the paragraph's first character decides for the whole paragraph; without one
    // there, the default style does.
    const Value v = text.attributeAtIndex(NSParagraphStyleAttributeName, start);
    if (const ParagraphStyle* style = v.as<ParagraphStyle>())
        return style->paragraphSpacingBefore;
    return ParagraphStyle::defaultParagraphStyle().paragraphSpacingBefore;
}

// Hit testing finds a paragraph's line by its top edge, which needs lines
// that stack downwards.
bool hasLinesWithoutHeight(const TextLayout& layout)
{
    const auto& lines = layout.lineFragments();
    // The negated comparison also counts a height that is not a number as no height, besides zero
    // and negative ones.
    return std::any_of(lines.begin(), lines.end(), [](const LineFragment& f) { return !(f.rect.height() > 0); });
}

}  // namespace

// A height that is not a number fails the comparison and so counts as bounded, which leads to
// layout of the whole text at once.
IncrementalTextLayout::IncrementalTextLayout(Size containerSize, double lineFragmentPadding)
    : container_(containerSize),
      padding_(lineFragmentPadding),
      bounded_(!(containerSize.height >= TextLayout::UnboundedSize))
{
}

IncrementalTextLayout::~IncrementalTextLayout() = default;
IncrementalTextLayout::IncrementalTextLayout(IncrementalTextLayout&&) noexcept = default;
IncrementalTextLayout& IncrementalTextLayout::operator=(IncrementalTextLayout&&) noexcept = default;

void IncrementalTextLayout::textEdited(const AttributedString& text, Range editedRange, qint64 changeInLength)
{
    // Set before the early return, because a bounded layout or one waiting for a split is out of
    // date after the edit as well.
    needsLayout_ = true;
    if (bounded_ || splitPending_)
        return;
    const QString& s = text.string();
    const qint64 n = s.size();
    const qint64 editStart = editedRange.location;
    const qint64 editEnd = editedRange.max();
    const qint64 oldEditEnd = editEnd - changeInLength;
    // The old text ran to oldEditEnd where the new one runs to editEnd. Replacing two characters
    // at 4 by five gives editedRange {4, 5}, a change of 3 and oldEditEnd 6. Lengths that do not
    // add up, or ends outside either text, would make the table arithmetic below meaningless.
    if (n != length_ + changeInLength || editStart < 0 || editStart > editEnd || editEnd > n ||
        oldEditEnd < editStart || oldEditEnd > length_) {
        splitPending_ = true;  // not an edit of the text laid out: start over
        return;
    }

    // The text before the edit is as it was, so the paragraph holding the
    // character before it still starts where it did. It is laid out again
    // unless its separator ends right before the edit; even then an edit
    // right after a lone "\r" may make "\r\n" of it.
    size_t first = 0;
    if (editStart > 0) {
        // The last paragraph starting at or before editStart - 1. The checks above put that index
        // inside the old text, and the first paragraph starts at 0, so upper_bound never answers
        // begin() and the subtraction cannot go below zero.
        const auto holding = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), editStart - 1,
                                              [](qint64 index, const Paragraph& p) { return index < p.start; });
        first = static_cast<size_t>(holding - paragraphs_.begin()) - 1;
        const Paragraph& p = paragraphs_[first];
        const QChar before = s[editStart - 1];
        if (p.start + p.length == editStart && isParagraphSeparator(before) && before != u'\r')
            ++first;
    }

    // New paragraphs up to the first one past the edit that starts where an
    // old one started: from there on the text, and so its paragraphs, are the
    // old ones moved by the change in length.
    std::vector<Paragraph> fresh;
    size_t last = paragraphs_.size();
    // first is one past the table when the old text was empty or text is added after a final
    // separator; the new paragraphs then begin at the old length.
    qint64 start = first < paragraphs_.size() ? paragraphs_[first].start : length_;
    while (start < n) {
        // Take "ab\ncd\nef" with paragraphs at 0, 3 and 6, and insert one character at 4. The scan
        // begins at 3 and adds {3, 4}; it then stands at 7, past the edit's end 5, and 7 - 1 = 6
        // is an old start. So last is 2, and only the middle paragraph is replaced.
        if (start >= editEnd) {
            const qint64 oldStart = start - changeInLength;
            const auto old = std::lower_bound(paragraphs_.begin() + static_cast<std::ptrdiff_t>(first),
                                              paragraphs_.end(), oldStart,
                                              [](const Paragraph& p, qint64 index) { return p.start < index; });
            if (old != paragraphs_.end() && old->start == oldStart) {
                last = static_cast<size_t>(old - paragraphs_.begin());
                break;
            }
        }
        const qint64 next = endOfParagraph(s, start);
        fresh.emplace_back(start, next - start);
        start = next;
    }

    const auto from = paragraphs_.begin() + static_cast<std::ptrdiff_t>(first);
    paragraphs_.erase(from, paragraphs_.begin() + static_cast<std::ptrdiff_t>(last));
    paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(fresh.begin()),
                       std::make_move_iterator(fresh.end()));
    // The kept paragraphs after the new ones still carry old starts. Their layouts stay valid
    // because those count characters from the paragraph's own start.
    for (size_t i = first + fresh.size(); i < paragraphs_.size(); ++i)
        paragraphs_[i].start += changeInLength;
    length_ = n;
    // The minimum keeps an earlier edit's index when several edits arrive before one update, since
    // everything from the topmost change down must be stacked again.
    firstWaiting_ = std::min(firstWaiting_, first);
}

// Needs the same text the edits described. The count returned covers paragraphs given a new
// layout, not ones that merely moved, and is 0 when nothing was waiting.
int IncrementalTextLayout::update(const AttributedString& text)
{
    if (!needsLayout_)
        return 0;
    needsLayout_ = false;
    if (bounded_) {
        // The paragraph table is not kept in this mode, so the loop below only counts the
        // paragraphs that the single layout covered.
        whole_.emplace(text, container_, padding_);
        int paragraphs = 0;
        for (qint64 start = 0; start < text.length(); start = endOfParagraph(text.string(), start))
            ++paragraphs;
        return paragraphs;
    }
    // The length check catches a text that changed without textEdited being told; a change that
    // keeps the length is not noticed here.
    if (splitPending_ || text.length() != length_)
        splitAll(text.string());

    int laidOut = 0;
    for (size_t i = firstWaiting_; i < paragraphs_.size(); ++i) {
        Paragraph& p = paragraphs_[i];
        // Paragraphs below an edit come by here with their layout intact and are only restacked.
        if (p.layout)
            continue;
        p.layout.emplace(text.attributedSubstringFromRange(Range{p.start, p.length}), container_, padding_);
        p.spacingBefore = spacingBeforeParagraphAt(text, p.start);
        p.flat = hasLinesWithoutHeight(*p.layout);
        ++laidOut;
    }
    // Must follow the loop, because stacking reads the layout of every paragraph from this index
    // on. finish in turn needs the last paragraph's new bottom.
    stackFrom(firstWaiting_);
    firstWaiting_ = paragraphs_.size();
    finish(text);
    // Looks at the whole table, as a flat paragraph far from the edit still rules out stacking.
    // The stacked lines are kept up to date regardless, so once the last flat paragraph is gone,
    // dropping whole_ is enough to return to them.
    if (std::any_of(paragraphs_.begin(), paragraphs_.end(), [](const Paragraph& p) { return p.flat; }))
        whole_.emplace(text, container_, padding_);
    else
        whole_.reset();
    return laidOut;
}

void IncrementalTextLayout::splitAll(const QString& string)
{
    paragraphs_.clear();
    for (qint64 start = 0; start < string.size();) {
        const qint64 next = endOfParagraph(string, start);
        paragraphs_.emplace_back(start, next - start);
        start = next;
    }
    length_ = string.size();
    firstWaiting_ = 0;
    splitPending_ = false;
}

void IncrementalTextLayout::stackFrom(size_t first)
{
    // The lines are placed exactly as a layout of the whole text places
    // them, every position summed in the same order, so a moved paragraph
    // lands on the very same coordinates.
    size_t fragment = 0;
    double y = 0;
    // Resumes from the paragraph above, whose lines and bottom are still right. Cutting both lists
    // to the same length removes the stale lines below and keeps them parallel, index for index.
    if (first > 0) {
        const Paragraph& above = paragraphs_[first - 1];
        fragment = above.firstFragment + above.layout->lineFragments().size();
        y = above.bottom;
    }
    fragments_.resize(fragment);
    fragmentParagraph_.resize(fragment);
    for (size_t i = first; i < paragraphs_.size(); ++i) {
        Paragraph& p = paragraphs_[i];
        // The text's first paragraph gets no spacing above it. If it ends at 14 and the next asks
        // for 6, that one's first line is placed at 20.
        if (i > 0)
            y += p.spacingBefore;
        p.firstFragment = fragments_.size();
        for (const LineFragment& line : p.layout->lineFragments()) {
            LineFragment f = line;
            f.rect.origin.y = y;
            f.usedRect.origin.y = y;
            // Turns a range counted from the paragraph's start into one in the whole text;
            // boundingRectForCharacterRange and characterIndexForPoint undo this shift.
            f.characterRange.location += p.start;
            fragments_.push_back(f);
            fragmentParagraph_.push_back(i);
            y = f.rect.maxY();
        }
        p.bottom = y;
    }
}

void IncrementalTextLayout::finish(const AttributedString& text)
{
    const QString& s = text.string();
    // The empty test has to come first, since back() may not be called on an empty string.
    hasExtra_ = s.isEmpty() || isParagraphSeparator(s.back());
    extraRect_ = extraUsedRect_ = Rect();
    if (s.isEmpty()) {
        const TextLayout empty(AttributedString(), container_, padding_);
        extraRect_ = empty.extraLineFragmentRect();
        extraUsedRect_ = empty.extraLineFragmentUsedRect();
    } else if (hasExtra_) {
        // The last paragraph ends with the same separator on its own, and
        // its extra line is the text's, only placed higher.
        const Paragraph& p = paragraphs_.back();
        extraRect_ = p.layout->extraLineFragmentRect();
        extraUsedRect_ = p.layout->extraLineFragmentUsedRect();
        extraRect_.origin.y = extraUsedRect_.origin.y = p.bottom;
    }

    // Needs the extra line already in its final place, as its used rectangle is part of the union.
    usedRect_ = TextLayout::usedRectOfFragments(fragments_, hasExtra_ ? &extraUsedRect_ : nullptr);
}

Rect IncrementalTextLayout::usedRect() const
{
    return whole_ ? whole_->usedRect() : usedRect_;
}

Rect IncrementalTextLayout::extraLineFragmentRect() const
{
    if (whole_)
        return whole_->extraLineFragmentRect();
    return hasExtra_ ? extraRect_ : Rect();
}

Rect IncrementalTextLayout::extraLineFragmentUsedRect() const
{
    if (whole_)
        return whole_->extraLineFragmentUsedRect();
    return hasExtra_ ? extraUsedRect_ : Rect();
}

const std::vector<LineFragment>& IncrementalTextLayout::lineFragments() const
{
    return whole_ ? whole_->lineFragments() : fragments_;
}

Range IncrementalTextLayout::characterRangeLaidOut() const
{
    if (whole_)
        return whole_->characterRangeLaidOut();
    return Range{0, fragments_.empty() ? 0 : fragments_.back().characterRange.max()};
}

Rect IncrementalTextLayout::boundingRectForCharacterRange(Range range) const
{
    if (whole_)
        return whole_->boundingRectForCharacterRange(range);
    // The lines the range touches, found as a whole layout finds them; each
    // line's rectangle comes from its paragraph, moved to where the line is.
    const auto firstTouched = std::upper_bound(fragments_.begin(), fragments_.end(), range.location,
                                               [](qint64 index, const LineFragment& f) {
                                                   return index < f.characterRange.max();
                                               });
    // Steps back one line from the first that ends after the location. For a location past the
    // text this lands on the last line, which an insertion point there needs; elsewhere the test
    // below skips the additional line.
    size_t i = static_cast<size_t>(firstTouched - fragments_.begin());
    i = i > 0 ? i - 1 : 0;
    bool any = false;
    Rect result;
    for (; i < fragments_.size() && fragments_[i].characterRange.location <= range.max(); ++i) {
        const LineFragment& f = fragments_[i];
        const Range lr = f.characterRange;
        const qint64 from = std::max(range.location, lr.location);
        const qint64 to = std::min(range.max(), lr.max());
        // With lines {0, 5} and {5, 4}, the range {3, 4} touches both, as 3 to 5 and 5 to 7. An
        // empty range at 5 belongs to the second line only, and one at 9 to the last line,
        // although that line ends there.
        const bool touches = from < to || (range.length == 0 && range.location >= lr.location &&
                                           (range.location < lr.max() || i + 1 == fragments_.size()));
        if (!touches)
            continue;
        const Paragraph& p = paragraphs_[paragraphHoldingFragment(i)];
        const Range inParagraph = from < to ? Range{from - p.start, to - from} : Range{range.location - p.start, 0};
        const Rect line = p.layout->boundingRectForCharacterRange(inParagraph);
        // Only the vertical position comes from the stacked line; x, width and height are the same
        // in the paragraph's own layout.
        const Rect r(line.origin.x, f.rect.minY(), line.size.width, line.size.height);
        result = any ? Rect(std::min(result.minX(), r.minX()), std::min(result.minY(), r.minY()),
                            std::max(result.maxX(), r.maxX()) - std::min(result.minX(), r.minX()),
                            std::max(result.maxY(), r.maxY()) - std::min(result.minY(), r.minY()))
                     : r;
        any = true;
        if (range.length == 0)
            break;
    }
    return result;
}

qint64 IncrementalTextLayout::characterIndexForPoint(Point point) const
{
    if (whole_)
        return whole_->characterIndexForPoint(point);
    if (fragments_.empty())
        return 0;
    size_t i = 0;
    // Compares bottoms only, so a point in the spacing between paragraphs goes to the line below:
    // with lines at 0 to 14 and 20 to 34, y = 16 picks the second. Points above the text pick the
    // first line and points below it the last.
    while (i + 1 < fragments_.size() && point.y >= fragments_[i].rect.maxY())
        ++i;
    // The extra line holds no characters and is not in fragments_, so a point on or below it means
    // the end of the text.
    if (hasExtra_ && point.y >= extraRect_.minY())
        return length_;
    // The paragraph alone finds the same character on the same line, asked
    // at the line's top edge.
    const Paragraph& p = paragraphs_[paragraphHoldingFragment(i)];
    const LineFragment& line = p.layout->lineFragments()[i - p.firstFragment];
    return p.start + p.layout->characterIndexForPoint(Point{point.x, line.rect.origin.y});
}

}  // namespace platform
