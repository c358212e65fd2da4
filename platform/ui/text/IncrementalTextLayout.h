#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/TextLayout.h"

#include <optional>
#include <vector>

namespace platform {

// The layout of a text kept paragraph by paragraph, so that an edit lays out
// again only the paragraphs it touched: each paragraph is laid out on its
// own and the paragraphs are stacked, the untouched ones moved down or up
// as they are. A paragraph lays out the same alone as inside its text, so
// every answer is the one a TextLayout of the whole text gives, to the bit.
// Where that would not hold the whole text is laid out at once instead: in
// a container of bounded height (where the text is cut off depends on every
// line above), and for a paragraph with lines of no height.
class IncrementalTextLayout {
public:
    IncrementalTextLayout(Size containerSize, double lineFragmentPadding);
    ~IncrementalTextLayout();
    IncrementalTextLayout(IncrementalTextLayout&&) noexcept;
    IncrementalTextLayout& operator=(IncrementalTextLayout&&) noexcept;

    // An edit of the text: text is the text after it, editedRange the
    // changed characters in it and changeInLength what the edit added.
    // Outside the edited range the text must be as it was.
    void textEdited(const AttributedString& text, Range editedRange, qint64 changeInLength);
    bool needsLayout() const { return needsLayout_; }
    // Lays out what the edits since the last update left waiting; answers
    // how many paragraphs that took.
    int update(const AttributedString& text);

    // The questions TextLayout answers, with the same answers.
    Rect usedRect() const;
    Rect extraLineFragmentRect() const;
    Rect extraLineFragmentUsedRect() const;
    const std::vector<LineFragment>& lineFragments() const;
    Range characterRangeLaidOut() const;
    Rect boundingRectForCharacterRange(Range range) const;
    qint64 characterIndexForPoint(Point point) const;

private:
    struct Paragraph {
        Paragraph(qint64 start, qint64 length) : start(start), length(length) {}
        qint64 start = 0;
        qint64 length = 0;  // its separator included
        std::optional<TextLayout> layout;  // nothing while it waits for layout
        double spacingBefore = 0;
        size_t firstFragment = 0;
        double bottom = 0;  // where the next paragraph's spacing starts
        bool flat = false;  // has a line without height
    };

    void splitAll(const QString& string);
    // Places the lines of the paragraphs from `first` on below those above.
    void stackFrom(size_t first);
    // The extra line fragment and the used rectangle of what is stacked.
    void finish(const AttributedString& text);
    size_t paragraphHoldingFragment(size_t fragment) const { return fragmentParagraph_[fragment]; }

    Size container_;
    double padding_ = 0;
    bool bounded_ = false;
    std::optional<TextLayout> whole_;  // when the whole text is laid out at once
    std::vector<Paragraph> paragraphs_;
    std::vector<LineFragment> fragments_;
    std::vector<size_t> fragmentParagraph_;
    qint64 length_ = 0;
    size_t firstWaiting_ = 0;  // paragraphs from here on are restacked by the next update
    bool needsLayout_ = true;
    bool splitPending_ = true;  // the paragraphs are found again from the whole text
    bool hasExtra_ = false;
    Rect extraRect_;
    Rect extraUsedRect_;
    Rect usedRect_;
};

}  // namespace platform
