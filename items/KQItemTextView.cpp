/*
 * Keeps an item's text view in step with its row. A changed frame makes the item redraw, and
 * taking the focus starts the item's editing before the base class handles it. The category colour
 * is held twice, as a member that can be asked for and as a background attribute on the text, so
 * setting and removing it touch both. Trimming works through the selection and therefore moves it.
 */
#include "items/KQItemTextView.h"

#include "items/KQEditorTextViewItem.h"
#include "platform/core/base/CharacterSet.h"
#include "platform/core/base/Localization.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/drawing/Layer.h"
#include "platform/ui/text/TextStorage.h"

using namespace platform;

void KQItemTextView::awakeFromNib()
{
    backgroundColorDrawnLength_ = 0;
    setUp();
}

void KQItemTextView::setFrame(Rect frame)
{
    // Compared before the base class takes the new frame, since afterwards there would be no old
    // one to compare with.
    const bool changed = !(frame.origin.x == this->frame().origin.x && frame.origin.y == this->frame().origin.y &&
                           frame.size.width == this->frame().size.width &&
                           frame.size.height == this->frame().size.height);
    KQEditorTextView::setFrame(frame);
    // The row's layout sets this frame again; an unchanged frame or a frame
    // set from inside that layout must not start another one.
    if (!changed || inFrameChange_ || inLiveResize())
        return;
    if (auto i = item()) {
        inFrameChange_ = true;
        i->redrawItem();
        inFrameChange_ = false;
    }
}

void KQItemTextView::setCategoryColor(const Color& color)
{
    categoryColor_ = std::make_unique<const Color>(color);
    setBackColor_ForRange(color, Range{0, textStorage()->length()});
}

void KQItemTextView::setBackColor_ForRange(const Color& color, Range range)
{
    if (!layer())
        setWantsLayer(true);
    if (auto l = layer())
        l->setCornerRadius(2);
    textStorage()->addAttribute(NSBackgroundColorAttributeName, color, range);
    // Records where the coloured range ends, not how long it is: Range{3, 4} gives 7.
    backgroundColorDrawnLength_ = qint32(range.max());
}

void KQItemTextView::removeCategoryColor()
{
    categoryColor_.reset();
    textStorage()->removeAttribute(NSBackgroundColorAttributeName, Range{0, textStorage()->length()});
}

bool KQItemTextView::becomeFirstResponder()
{
    if (auto i = item())
        i->beginEditing();
    return KQEditorTextView::becomeFirstResponder();
}

// Each trimmed character is selected and deleted through delete:, an edit
// that is undone and reported to the item like typing.
void KQItemTextView::normalizeStringBeginning()
{
    const CharacterSet& set = CharacterSet::whitespaceAndNewline();
    // The next character moves to position 0 after each deletion, so "  ab" takes two passes. Text
    // of nothing but whitespace ends empty, where the length test stops the loop before a
    // character is read.
    while (textStorage()->length() > 0 && set.contains(textStorage()->string().at(0).unicode())) {
        const qint64 before = textStorage()->length();
        setSelectedRange(Range{0, 1});
        delete_();
        if (textStorage()->length() == before)
            return;  // the edit was refused
    }
}

void KQItemTextView::normalizeStringEnd()
{
    const CharacterSet& set = CharacterSet::whitespaceAndNewline();
    while (textStorage()->length() > 0 && set.contains(textStorage()->string().back().unicode())) {
        const qint64 before = textStorage()->length();
        // With 5 characters left this selects Range{4, 1}, the last one.
        setSelectedRange(Range{before - 1, 1});
        delete_();
        if (textStorage()->length() == before)
            return;
    }
}

void KQItemTextView::drawRect(Painter& painter, Rect dirtyRect)
{
    if (redraw())
        KQEditorTextView::drawRect(painter, dirtyRect);
}

QString KQItemTextView::accessibilityLabel() const
{
    // One call fills both places, so a "%2" typed in the item's text is read out as it stands.
    return QStringLiteral("%1 %2").arg(localized("Item text:"), string());
}
