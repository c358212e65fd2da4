/*
 * Implements a text view around a storage that holds the text, a layout manager that measures it
 * and a container that sets the line width. An edit goes to the storage, which tells the manager,
 * which in turn refits a vertically resizable view. Selection is one range plus its anchor and
 * head; setSelectedRange and mouse presses change it through selectUserRange, which also renews
 * the typing attributes and posts the notification. Frame, inset and text changes meet in
 * sizeToFit, which needs the container's width to be up to date first. Drawing reads the storage
 * directly.
 */
#include "platform/ui/text/TextView.h"

#include "platform/core/base/PoolAllocator.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/TextCharacters.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextFieldEditing.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarItem.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"
#include "platform/ui/views/Event.h"

#include <algorithm>
#include <cmath>

namespace platform {

using TextCharacters::clampedTo;

const QString TextView::DidBeginEditingNotification = QStringLiteral("NSTextDidBeginEditingNotification");
const QString TextView::DidChangeNotification = QStringLiteral("NSTextDidChangeNotification");
const QString TextView::DidEndEditingNotification = QStringLiteral("NSTextDidEndEditingNotification");
const QString TextView::DidChangeSelectionNotification = QStringLiteral("NSTextViewDidChangeSelectionNotification");

namespace {

// The text view's layout manager: after each edit of the text it lets a
// vertically resizable view fit its height, whoever edited the storage.
class TextViewLayoutManager final : public LayoutManager {
public:
    explicit TextViewLayoutManager(TextView* view) : view_(view) {}
    void textStorage_edited(TextStorage* storage, unsigned editedMask, Range newCharacterRange,
                            qint64 changeInLength) override
    {
        // The base class takes the edit first, because sizeToFit then asks this manager for the
        // height of the new text.
        LayoutManager::textStorage_edited(storage, editedMask, newCharacterRange, changeInLength);
        if (view_ && view_->isVerticallyResizable())
            view_->sizeToFit();
    }
    // From here on the manager still takes edits for its storage but no longer calls the view.
    void viewGone() { view_ = nullptr; }

protected:
    void layoutMayChange() override
    {
        if (view_)
            view_->textLayoutMayChange();
    }

private:
    TextView* view_;  // the view owns this manager; it clears the pointer when it goes
};

// Text fields start their edits with the window's field editor when they
// take the focus. The provider is installed from this file because every
// program that edits text links it; a registration in a file nothing refers
// to would be dropped from the static library.
[[maybe_unused]] const bool fieldEditingInstalled = [] {
    TextField::setFieldEditingProvider(&TextFieldEditing::beginEditingOnFocus);
    return true;
}();

// Every text view starts with the same attributes; dictionaries share their
// entries until written, so the views share one copy until one changes them.
const Dictionary& initialTypingAttributes()
{
    static const Dictionary attributes{{NSFontAttributeName, Font::userFontOfSize(12)}};
    return attributes;
}

const Dictionary& initialLinkTextAttributes()
{
    static const Dictionary attributes{
        {NSForegroundColorAttributeName, Color::linkColor()},
        {NSUnderlineStyleAttributeName, int(NSUnderlineStyleSingle)},
        {NSCursorAttributeName, QStringLiteral("pointingHandCursor")}};
    return attributes;
}

}  // namespace

TextView::TextView(Rect frame)
    : View(frame),
      textStorage_(makePooled<TextStorage>()),
      layoutManager_(std::make_shared<TextViewLayoutManager>(this)),
      textContainer_(std::make_shared<TextContainer>(Size{frame.width(), TextContainer::UnboundedSize})),
      typingAttributes_(initialTypingAttributes()),
      linkTextAttributes_(initialLinkTextAttributes())
{
    textContainer_->setWidthTracksTextView(true);
    layoutManager_->addTextContainer(textContainer_);
    // Joined last, when the manager already has its container. addLayoutManager also points the
    // manager back at the storage.
    textStorage_->addLayoutManager(layoutManager_);
}

// The cast relies on layoutManager_ still being the TextViewLayoutManager made in the constructor;
// a manager of another class there would make it invalid.
TextView::~TextView()
{
    // The storage, and with it the manager, may outlive the view.
    static_cast<TextViewLayoutManager&>(*layoutManager_).viewGone();
}

const ActionTable& TextView::actionTable() const
{
    // Built once and shared by all text views, with View's table as the parent. The names are
    // selectors with their colon; "delete:" maps to delete_ because delete is a C++ keyword.
    static const ActionTable table = ActionTable::of<TextView>(
        &View::actionTable(),
        {{"insertNewline:", &TextView::insertNewline},
         {"insertNewlineIgnoringFieldEditor:", &TextView::insertNewlineIgnoringFieldEditor},
         {"insertLineBreak:", &TextView::insertLineBreak},
         {"insertTab:", &TextView::insertTab},
         {"insertTabIgnoringFieldEditor:", &TextView::insertTabIgnoringFieldEditor},
         {"insertBacktab:", &TextView::insertBacktab},
         {"cancelOperation:", &TextView::cancelOperation},
         {"deleteBackward:", &TextView::deleteBackward},
         {"deleteForward:", &TextView::deleteForward},
         {"deleteWordBackward:", &TextView::deleteWordBackward},
         {"deleteWordForward:", &TextView::deleteWordForward},
         {"deleteToBeginningOfLine:", &TextView::deleteToBeginningOfLine},
         {"deleteToEndOfLine:", &TextView::deleteToEndOfLine},
         {"delete:", &TextView::delete_},
         {"moveLeft:", &TextView::moveLeft},
         {"moveRight:", &TextView::moveRight},
         {"moveUp:", &TextView::moveUp},
         {"moveDown:", &TextView::moveDown},
         {"moveWordLeft:", &TextView::moveWordLeft},
         {"moveWordRight:", &TextView::moveWordRight},
         {"moveToBeginningOfLine:", &TextView::moveToBeginningOfLine},
         {"moveToEndOfLine:", &TextView::moveToEndOfLine},
         {"moveToBeginningOfDocument:", &TextView::moveToBeginningOfDocument},
         {"moveToEndOfDocument:", &TextView::moveToEndOfDocument},
         {"moveLeftAndModifySelection:", &TextView::moveLeftAndModifySelection},
         {"moveRightAndModifySelection:", &TextView::moveRightAndModifySelection},
         {"moveUpAndModifySelection:", &TextView::moveUpAndModifySelection},
         {"moveDownAndModifySelection:", &TextView::moveDownAndModifySelection},
         {"moveWordLeftAndModifySelection:", &TextView::moveWordLeftAndModifySelection},
         {"moveWordRightAndModifySelection:", &TextView::moveWordRightAndModifySelection},
         {"moveToBeginningOfLineAndModifySelection:", &TextView::moveToBeginningOfLineAndModifySelection},
         {"moveToEndOfLineAndModifySelection:", &TextView::moveToEndOfLineAndModifySelection},
         {"moveToBeginningOfDocumentAndModifySelection:", &TextView::moveToBeginningOfDocumentAndModifySelection},
         {"moveToEndOfDocumentAndModifySelection:", &TextView::moveToEndOfDocumentAndModifySelection},
         {"selectAll:", &TextView::selectAll},
         {"copy:", &TextView::copy},
         {"cut:", &TextView::cut},
         {"paste:", &TextView::paste},
         {"pasteAsPlainText:", &TextView::pasteAsPlainText},
         {"checkTextInDocument:", &TextView::checkTextInDocument}});
    return table;
}

// ---- text system ----

void TextView::setTextContainerInset(Size inset)
{
    textContainerInset_ = inset;
    // The width is settled before the height is measured, since it decides where lines wrap.
    updateContainerWidth();
    sizeToFit();
}

// Calls itself once more through sizeToFit when the height doesn't fit. With 40 points of text and
// a vertical inset of 5, a resizable view set to height 100 is set again to 50; the second pass
// finds 50 and stops. The height given to such a view therefore does not last, but the width does.
void TextView::setFrameSize(Size size)
{
    View::setFrameSize(size);
    updateContainerWidth();
    sizeToFit();
}

// Turning this on fits the height at once; turning it off leaves the frame at its last height.
void TextView::setVerticallyResizable(bool resizable)
{
    verticallyResizable_ = resizable;
    sizeToFit();
}

void TextView::sizeToFit()
{
    if (!verticallyResizable_)
        return;
    // The inset counts twice, above and below the text.
    const double height = usedTextHeight() + 2 * textContainerInset_.height;
    if (height != frame().height())
        setFrameSize(Size{frame().width(), height});
}

void TextView::viewDidMoveToSuperview()
{
    View::viewDidMoveToSuperview();
    // No shared pointer owns the view yet while it is being constructed, so the container learns
    // of its view here.
    textContainer_->setTextView(sharedAs<TextView>());
    // Types registered earlier are kept, and moving to another superview does not register again.
    if (DragDestinationRegistry::registeredDraggedTypes(this).isEmpty())
        DragDestinationRegistry::registerForDraggedTypes(sharedAs<Responder>(),
                                                         {PasteboardType::RTF, PasteboardType::String});
}

void TextView::updateContainerWidth()
{
    // A container that does not track the view keeps the width it was given.
    if (!textContainer_->widthTracksTextView())
        return;
    // A frame 200 wide with an inset of 5 leaves 190; a frame 8 wide would leave -2 and is held at
    // 0.
    const double width = std::max(0.0, frame().width() - 2 * textContainerInset_.width);
    textContainer_->setSize(Size{width, textContainer_->size().height});
}

// ---- content ----

QString TextView::string() const
{
    return textStorage_->string();
}

// Replaces all the text, giving it the typing attributes, and puts the insertion point at its end.
// The selection is set directly and not through selectUserRange, so no selection notification is
// posted from here and the typing attributes stay as they were.
void TextView::setString(const QString& string)
{
    breakUndoCoalescing();
    textStorage_->replaceCharactersInRange(Range{0, textStorage_->length()}, AttributedString(string, typingAttributes_));
    selection_ = Range{string.size(), 0};
    anchor_ = head_ = string.size();
    setNeedsDisplay(true);
}

AttributedString TextView::attributedString() const
{
    return textStorage_->attributedString();
}

// The first character's font stands for the whole text. When it has none, the typing font is used,
// then the 12 point user font.
Font TextView::font() const
{
    const Value v = textStorage_->length() > 0 ? textStorage_->attributesAtIndex(0).value(NSFontAttributeName)
                                               : typingAttributes_.value(NSFontAttributeName);
    if (const Font* f = v.as<Font>())
        return *f;
    if (const Font* f = typingAttributes_.value(NSFontAttributeName).as<Font>())
        return *f;
    return Font::userFontOfSize(12);
}

// Covers the existing text and the typing attributes alike, so that text typed next matches. In an
// empty view only the typing attributes can hold the font.
void TextView::setFont(const Font& font)
{
    if (textStorage_->length() > 0)
        textStorage_->addAttribute(NSFontAttributeName, font, Range{0, textStorage_->length()});
    typingAttributes_.set(NSFontAttributeName, font);
}

// Unlike font, this does not fall back to the typing attributes when the first character has no
// color; the standard text color is returned.
Color TextView::textColor() const
{
    const Value v = textStorage_->length() > 0
                        ? textStorage_->attributesAtIndex(0).value(NSForegroundColorAttributeName)
                        : typingAttributes_.value(NSForegroundColorAttributeName);
    if (const Color* c = v.as<Color>())
        return *c;
    return Color::textColor();
}

void TextView::setTextColor(const Color& color)
{
    if (textStorage_->length() > 0)
        textStorage_->addAttribute(NSForegroundColorAttributeName, color, Range{0, textStorage_->length()});
    typingAttributes_.set(NSForegroundColorAttributeName, color);
    setNeedsDisplay(true);
}

void TextView::setTypingAttributes(const Dictionary& attributes)
{
    typingAttributes_ = attributes;
}

// Editable implies selectable, and this and setSelectable keep that rule together. Ending
// editability leaves the text selectable.
void TextView::setEditable(bool editable)
{
    editable_ = editable;
    if (editable)
        selectable_ = true;
}

// Making the text selectable again does not bring back editability that was lost with it.
void TextView::setSelectable(bool selectable)
{
    selectable_ = selectable;
    if (!selectable)
        editable_ = false;
}

AttributedString TextView::typed(const QString& text) const
{
    return AttributedString(text, typingAttributes_);
}

// ---- selection ----

void TextView::setSelectedRange(Range range)
{
    breakUndoCoalescing();
    goalX_.reset();
    // On 10 characters {8, 5} becomes {8, 2}, so the anchor is 8 and the head 10.
    const Range r = clampedTo(range, textStorage_->length());
    selectUserRange(r, r.location, r.max());
}

// The range is not clamped here: callers pass one that lies in the text, with anchor and head as
// its two ends. The head may lie before the anchor. The ends are stored even if the range is the
// same, but only a different range redraws and notifies.
void TextView::selectUserRange(Range range, qint64 anchor, qint64 head)
{
    anchor_ = anchor;
    head_ = head;
    const bool changed = range != selection_;
    selection_ = range;
    // Reads selection_, so it must follow the assignment, and it runs before the notification so
    // that observers find the new typing attributes.
    typingAttributesFromSelection();
    if (changed) {
        setNeedsDisplay(true);
        postNotification(DidChangeSelectionNotification);
    }
}

void TextView::typingAttributesFromSelection()
{
    // Plain text views keep their typing attributes wherever the selection goes, and empty text
    // has none to take.
    if (!richText_ || textStorage_->length() == 0)
        return;
    // Typing continues the character before the selection: an insertion point at 5 takes the
    // attributes of character 4. At 0 the first character serves.
    const qint64 index = selection_.location > 0 ? selection_.location - 1 : 0;
    Dictionary attributes = textStorage_->attributesAtIndex(std::min(index, textStorage_->length() - 1));
    // Typing after a link or an attachment does not continue it.
    attributes.removeObjectForKey(NSLinkAttributeName);
    attributes.removeObjectForKey(NSAttachmentAttributeName);
    // Text without a font would otherwise drop the one used so far.
    if (!attributes.contains(NSFontAttributeName) && typingAttributes_.contains(NSFontAttributeName))
        attributes.set(NSFontAttributeName, typingAttributes_.value(NSFontAttributeName));
    typingAttributes_ = attributes;
}

// ---- find indicator, menu, size ----

void TextView::showFindIndicatorForRange(Range range)
{
    rare().findIndicatorRange = clampedTo(range, textStorage_->length());
    setNeedsDisplay(true);
}

std::shared_ptr<Menu> TextView::defaultMenu()
{
    // One menu is shared by every text view, so an item added to it shows up for all of them.
    static const std::shared_ptr<Menu> menu = Menu::make();
    return menu;
}

TextView::Rare& TextView::rare()
{
    // Created on first use, so a view that needs none of these fields carries only a null pointer.
    if (!rare_)
        rare_ = std::make_unique<Rare>();
    return *rare_;
}

void TextView::setTouchBar(const std::shared_ptr<TouchBar>& bar)
{
    // Clearing the bar of a view that has no rare block would only allocate one to store null.
    if (bar || rare_)
        rare().touchBar = bar;
}

std::shared_ptr<TouchBar> TextView::touchBar()
{
    auto& bar = rare().touchBar;
    // The bar is made once and kept. After setTouchBar with null, the next call makes a new one.
    if (!bar)
        bar = makeTouchBar();
    return bar;
}

std::shared_ptr<TouchBar> TextView::makeTouchBar()
{
    auto bar = std::make_shared<TouchBar>();
    bar->setDelegate(sharedAs<TextView>());
    // The view is the bar's delegate, so an identifier added here also needs an item in
    // touchBar_makeItemForIdentifier, which returns null for those it does not know.
    bar->setDefaultItemIdentifiers({TouchBarItemIdentifier::TextStyle, TouchBarItemIdentifier::CandidateList});
    return bar;
}

std::shared_ptr<TouchBarItem> TextView::touchBar_makeItemForIdentifier(TouchBar*, const QString& identifier)
{
    // The system's own items: a model only, nothing draws them here.
    if (identifier == TouchBarItemIdentifier::TextStyle || identifier == TouchBarItemIdentifier::CandidateList)
        return std::make_shared<TouchBarItem>(identifier);
    return nullptr;
}

double TextView::usedTextHeight() const
{
    // The height of the laid out lines alone; sizeToFit adds the inset itself.
    return layoutManager_->usedRectForTextContainer(textContainer_.get()).height();
}

Size TextView::intrinsicContentSize() const
{
    // Rounds to the nearest point, so 33.4 gives 33, slightly less than the text. drawRect allows
    // for that.
    return Size{ViewNoIntrinsicMetric, std::round(usedTextHeight())};
}

// ---- first responder, drawing, mouse ----

bool TextView::becomeFirstResponder()
{
    // Text that can be selected but not edited takes the focus too.
    return selectable_;
}

bool TextView::resignFirstResponder()
{
    if (sessionOpen_) {
        // A delegate that refuses keeps the focus here and the session open, with nothing posted.
        if (auto d = delegate(); d && !d->textShouldEndEditing(this))
            return false;
        // Closed before the notification goes out, so a handler that makes the view resign again
        // does not end the session twice.
        sessionOpen_ = false;
        breakUndoCoalescing();
        Dictionary info;
        // Focus loss is neither Return nor Tab, so a listener such as TextFieldEditing sends no
        // action for it.
        info.set(QStringLiteral("NSTextMovement"), TextMovement::Other);
        postNotification(DidEndEditingNotification, info);
    }
    return true;
}

void TextView::drawRect(Painter& painter, Rect)
{
    if (drawsBackground_) {
        painter.setFillColor(backgroundColor_);
        painter.fillRect(bounds());
    }
    const Point origin = textContainerOrigin();
    const double padding = textContainer_->lineFragmentPadding();
    // Drawing lays the text out again in the rectangle and leaves out a line
    // that doesn't fit it whole. A view sized to its text's height rounded to
    // whole points can be a fraction shorter than its last line, so the
    // rectangle is never shorter than the lines laid out; the view's bounds
    // clip whatever reaches past them.
    const double height = std::max(bounds().height() - origin.y, usedTextHeight());
    // The padding is taken off both ends of the line: a container 190 wide with a padding of 5
    // gives text 180 wide, starting 5 to the right of the origin.
    painter.drawAttributedStringInRect(textStorage_->attributedString(),
                                       Rect(origin.x + padding, origin.y,
                                            std::max(0.0, textContainer_->size().width - 2 * padding),
                                            std::max(height, 0.0)));
}

void TextView::mouseDown(const Event& event)
{
    // Without selection the press goes to View, and links are not followed from here either.
    if (!selectable_)
        return View::mouseDown(event);
    const Point inView = convertPoint_fromView(event.locationInWindow(), nullptr);
    // Glyph rectangles are in the container's coordinates, so the press is moved there before they
    // are compared.
    const Point inContainer{inView.x - textContainerOrigin().x, inView.y - textContainerOrigin().y};
    const qint64 index = characterIndexAtWindowPoint(event.locationInWindow());
    // A press on a link's glyphs follows it; anywhere else it places the cursor.
    // The nearest insertion point may lie after the pressed character.
    for (qint64 i : {index - 1, index}) {
        // At the start of the text index - 1 is -1, and at the end index equals the length;
        // neither is a character.
        if (i < 0 || i >= textStorage_->length())
            continue;
        const Value link = textStorage_->attributedString().attributeAtIndex(NSLinkAttributeName, i);
        const Rect glyphs =
            layoutManager_->boundingRectForGlyphRange_inTextContainer(Range{i, 1}, textContainer_.get());
        // The nearest index alone is not enough: a press in the blank space after a link at the
        // end of a line also lands next to it.
        if (!link.isNull() && glyphs.contains(inContainer)) {
            clickedOnLink_atIndex(link, i);
            return;
        }
    }
    if (event.modifierFlags() & EventModifierFlags::Shift) {
        // From a bare insertion point the selection grows from there; otherwise the earlier anchor
        // stays fixed. With the anchor at 7, a press at 3 selects {3, 4}, and another at 9 then
        // selects {7, 2}.
        const qint64 anchor = selection_.length == 0 ? selection_.location : anchor_;
        breakUndoCoalescing();
        selectUserRange(Range{std::min(anchor, index), std::abs(index - anchor)}, anchor, index);
        return;
    }
    setSelectedRange(Range{index, 0});
}

}  // namespace platform
