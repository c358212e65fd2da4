#include "items/KQTextViewMask.h"

#include "items/KQEditorTextView.h"
#include "items/KQEditorTextViewItem.h"
#include "items/KQItemTextView.h"
#include "items/KQNotesTextView.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/views/Event.h"
#include "platform/ui/views/Window.h"

using namespace platform;

namespace {

// The rectangle of a character range's glyphs in the text view's own coordinates.
Rect glyphRectInView(KQEditorTextView& textView, Range characters)
{
    auto layout = textView.layoutManager();
    const Range glyphs = layout->glyphRangeForCharacterRange(characters);
    Rect r = layout->boundingRectForGlyphRange_inTextContainer(glyphs, textView.textContainer().get());
    const Point origin = textView.textContainerOrigin();
    return r.offsetBy(origin.x, origin.y);
}

}  // namespace

KQTextViewMask::KQTextViewMask(Rect frame) : View(frame)
{
    setAutoresizingMask(AutoresizingMask::WidthSizable | AutoresizingMask::HeightSizable);
}

void KQTextViewMask::mouseDown(const Event&)
{
    // Swallowed: the text under the mask must not see the press.
}

void KQTextViewMask::mouseDragged(const Event& event)
{
    if (auto i = item())
        if (auto row = i->itemView())
            row->mouseDragged(event);
    dragged_ = true;
}

void KQTextViewMask::mouseUp(const Event& event)
{
    auto i = item();
    if (i)
        if (auto row = i->itemView())
            row->mouseUp(event);
    if (dragged_) {  // a drag is not a click
        dragged_ = false;
        return;
    }
    if (!i)
        return;
    // The row has already made a Shift-click the end of the selection and
    // used the item's flag up; setting it again here would turn the item's
    // next plain click into a selection end as well.
    const bool selectionEnd = (Event::currentModifierFlags() & EventModifierFlags::Shift) != 0;
    if (coveredTextView_ == coversItemText) {
        if (!selectionEnd && !i->selectionEndFlag())
            activateItemTextView(event);
    } else {
        activateNotesTextView(event);
    }
}

void KQTextViewMask::activateItemTextView(const Event& event)
{
    if (auto i = item())
        activate(i->textView(), event);
}

void KQTextViewMask::activateNotesTextView(const Event& event)
{
    if (auto i = item())
        activate(i->notesTextView(), event);
}

void KQTextViewMask::activate(const std::shared_ptr<KQEditorTextView>& textView, const Event& event)
{
    if (!textView)
        return;
    if (auto w = textView->window())
        w->makeFirstResponder(textView);
    removeFromSuperview();
    testAndOpenLinkAtWindowLocation_inTextView(event.locationInWindow(), *textView);
    positionCursorAtWindowLocation_inTextView(event.locationInWindow(), *textView);
}

void KQTextViewMask::testAndOpenLinkAtWindowLocation_inTextView(Point location, KQEditorTextView& textView)
{
    const Point inView = textView.convertPoint_fromView(location, nullptr);
    const AttributedString text = textView.textStorage()->attributedString();
    Value clicked;
    text.enumerateAttribute(NSLinkAttributeName, Range{0, text.length()}, [&](const Value& link, Range run, bool* stop) {
        if (link.isNull())
            return;
        if (glyphRectInView(textView, run).contains(inView)) {
            clicked = link;
            *stop = true;
        }
    });
    // At most one link, and its handling decides whether anything opens.
    if (!clicked.isNull())
        textView.clickedOnLink_atIndex(clicked, 0);
}

void KQTextViewMask::positionCursorAtWindowLocation_inTextView(Point location, KQEditorTextView& textView)
{
    const Point inView = textView.convertPoint_fromView(location, nullptr);
    const qint64 length = textView.textStorage()->length();
    for (qint64 i = 0; i < length; ++i) {
        if (glyphRectInView(textView, Range{i, 1}).contains(inView)) {
            textView.setSelectedRange(Range{i, 0});
            return;
        }
    }
}

void KQTextViewMask::drawRect(Painter&, Rect)
{
}
