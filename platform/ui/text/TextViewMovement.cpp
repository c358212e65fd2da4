/*
 * Moves the caret and extends the selection by character, word, line or document. The action
 * methods all call move(), which picks the starting end of the selection, asks target() for the
 * new index and hands the result to selectUserRange(). target() reads the storage's string for
 * character and word steps and the layout manager for line steps. Successive vertical moves share
 * goalX_, the horizontal position they aim for.
 */
#include "platform/ui/text/TextView.h"

#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextCharacters.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

using TextCharacters::isLineSeparator;
using TextCharacters::isWordCharacter;

// ---- movement ----

qint64 TextView::target(Direction direction, qint64 from)
{
    const QString& s = textStorage_->string();
    const qint64 n = s.size();
    // Keeps the index reads below in bounds; n itself is valid, as the caret may stand after the
    // last character.
    from = std::clamp<qint64>(from, 0, n);
    switch (direction) {
    case Direction::Left:
        // A surrogate pair takes two UTF-16 units and is crossed in one step, so the caret never
        // stops inside it: with one letter and then a pair, Left from 3 gives 1.
        if (from >= 2 && s[from - 1].isLowSurrogate() && s[from - 2].isHighSurrogate())
            return from - 2;
        return std::max<qint64>(0, from - 1);
    case Direction::Right:
        if (from + 1 < n && s[from].isHighSurrogate() && s[from + 1].isLowSurrogate())
            return from + 2;
        return std::min(n, from + 1);
    case Direction::WordLeft: {
        // Skips the gap first, then the word: in "foo  bar", from 5 the first loop stops at 3 and
        // the second at 0.
        qint64 i = from;
        while (i > 0 && !isWordCharacter(s, i - 1))
            --i;
        while (i > 0 && isWordCharacter(s, i - 1))
            --i;
        return i;
    }
    case Direction::WordRight: {
        // The mirror of the leftward case, ending after the word: in "foo  bar", from 3 it passes
        // the spaces to 5 and ends at 8.
        qint64 i = from;
        while (i < n && !isWordCharacter(s, i))
            ++i;
        while (i < n && isWordCharacter(s, i))
            ++i;
        return i;
    }
    case Direction::LineStart:
    case Direction::LineEnd: {
        // No character follows the caret here, so there is no line fragment to look up; the start
        // and end of that empty line are both from.
        if (n == 0 || (from == n && isLineSeparator(s[n - 1])))
            return from;  // on the empty last line
        Range line;
        layoutManager_->lineFragmentRectForGlyphAtIndex(from, &line);
        if (direction == Direction::LineStart)
            return line.location;
        qint64 end = line.max();
        // A fragment's range can include its line break. For "ab\n" with the range {0, 3} the end
        // is 2; stopping at 3 would put the caret on the next line.
        if (end > line.location && isLineSeparator(s[end - 1]))
            --end;
        return end;
    }
    case Direction::Up:
    case Direction::Down: {
        const auto& lines = layoutManager_->lineFragments();
        if (lines.empty())
            return direction == Direction::Up ? 0 : n;
        const bool onExtraLine = n > 0 && from == n && isLineSeparator(s[n - 1]);
        // One past the last fragment, so Up from the extra line finds the last real fragment at
        // line - 1, and Down falls into the end-of-text case.
        size_t line = lines.size();  // the extra line
        if (!onExtraLine) {
            line = 0;
            // An index equal to a fragment's end belongs to the next one: with fragments 0..5 and
            // 5..9, 5 selects the second. The last fragment takes whatever remains.
            while (line + 1 < lines.size() && from >= lines[line].characterRange.max())
                ++line;
        }
        // Set only when empty, so going down through a short line and on to a long one returns to
        // the original column.
        if (!goalX_) {
            const Rect caret = onExtraLine ? layoutManager_->extraLineFragmentRect()
                                           : layoutManager_->boundingRectForGlyphRange_inTextContainer(
                                                 Range{from, 0}, textContainer_.get());
            goalX_ = caret.minX();
        }
        if (direction == Direction::Up) {
            if (line == 0)
                return 0;
            const Rect r = lines[line - 1].rect;
            return layoutManager_->characterIndexForPoint_inTextContainer(Point{*goalX_, r.midY()},
                                                                          textContainer_.get());
        }
        // Down from the last fragment goes to the end of the text, which is also how the caret
        // gets onto the extra line.
        if (line + 1 >= lines.size())
            return n;
        const Rect r = lines[line + 1].rect;
        return layoutManager_->characterIndexForPoint_inTextContainer(Point{*goalX_, r.midY()}, textContainer_.get());
    }
    case Direction::DocStart:
        return 0;
    case Direction::DocEnd:
        return n;
    }
    return from;
}

void TextView::move(Direction direction, bool extend)
{
    // Keeps typing after the move from joining the undo step of the typing before it.
    breakUndoCoalescing();
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    if (!vertical)
        goalX_.reset();
    const bool backwards = direction == Direction::Left || direction == Direction::Up ||
                           direction == Direction::WordLeft || direction == Direction::LineStart ||
                           direction == Direction::DocStart;
    if (!extend) {
        qint64 to = 0;
        // Left and Right collapse a selection to its edge without a further step: {3, 4} gives 3
        // or 7. Other directions move on from that edge.
        if (selection_.length > 0 && (direction == Direction::Left || direction == Direction::Right))
            to = backwards ? selection_.location : selection_.max();
        else
            to = target(direction, backwards ? selection_.location : selection_.max());
        selectUserRange(Range{to, 0}, to, to);
        return;
    }
    // For a bare caret its own location serves as both ends, whatever anchor_ and head_ hold.
    const qint64 anchor = selection_.length == 0 ? selection_.location : anchor_;
    const qint64 head = selection_.length == 0 ? selection_.location : head_;
    const qint64 to = target(direction, head);
    // The range is normalised while the ends are passed in their real order, so the selection can
    // flip over the anchor: anchor 5 and target 2 give {2, 3} with the head at 2.
    selectUserRange(Range{std::min(anchor, to), std::abs(to - anchor)}, anchor, to);
}

void TextView::moveLeft(const ObjectPtr&) { move(Direction::Left, false); }
void TextView::moveRight(const ObjectPtr&) { move(Direction::Right, false); }
void TextView::moveUp(const ObjectPtr&) { move(Direction::Up, false); }
void TextView::moveDown(const ObjectPtr&) { move(Direction::Down, false); }
void TextView::moveWordLeft(const ObjectPtr&) { move(Direction::WordLeft, false); }
void TextView::moveWordRight(const ObjectPtr&) { move(Direction::WordRight, false); }
void TextView::moveToBeginningOfLine(const ObjectPtr&) { move(Direction::LineStart, false); }
void TextView::moveToEndOfLine(const ObjectPtr&) { move(Direction::LineEnd, false); }
void TextView::moveToBeginningOfDocument(const ObjectPtr&) { move(Direction::DocStart, false); }
void TextView::moveToEndOfDocument(const ObjectPtr&) { move(Direction::DocEnd, false); }
void TextView::moveLeftAndModifySelection(const ObjectPtr&) { move(Direction::Left, true); }
void TextView::moveRightAndModifySelection(const ObjectPtr&) { move(Direction::Right, true); }
void TextView::moveUpAndModifySelection(const ObjectPtr&) { move(Direction::Up, true); }
void TextView::moveDownAndModifySelection(const ObjectPtr&) { move(Direction::Down, true); }
void TextView::moveWordLeftAndModifySelection(const ObjectPtr&) { move(Direction::WordLeft, true); }
void TextView::moveWordRightAndModifySelection(const ObjectPtr&) { move(Direction::WordRight, true); }
void TextView::moveToBeginningOfLineAndModifySelection(const ObjectPtr&) { move(Direction::LineStart, true); }
void TextView::moveToEndOfLineAndModifySelection(const ObjectPtr&) { move(Direction::LineEnd, true); }
void TextView::moveToBeginningOfDocumentAndModifySelection(const ObjectPtr&) { move(Direction::DocStart, true); }
void TextView::moveToEndOfDocumentAndModifySelection(const ObjectPtr&) { move(Direction::DocEnd, true); }

void TextView::selectAll(const ObjectPtr&)
{
    setSelectedRange(Range{0, textStorage_->length()});
}

}  // namespace platform
