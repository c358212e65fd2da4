#include "platform/ui/text/TextView.h"

#include "platform/core/base/Localization.h"
#include "platform/core/runtime/NotificationCenter.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/core/text/TextAttributes.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/menus/Menu.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/text/LayoutManager.h"
#include "platform/ui/text/LinkDetector.h"
#include "platform/ui/text/RichTextPasteboard.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextFieldEditing.h"
#include "platform/ui/text/TextLinkOpener.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/text/TouchBar.h"
#include "platform/ui/text/TouchBarItem.h"
#include "platform/ui/text/TouchBarItemIdentifier.h"
#include "platform/ui/views/Event.h"

#include <algorithm>
#include <cmath>

namespace platform {

const QString TextView::DidBeginEditingNotification = QStringLiteral("NSTextDidBeginEditingNotification");
const QString TextView::DidChangeNotification = QStringLiteral("NSTextDidChangeNotification");
const QString TextView::DidEndEditingNotification = QStringLiteral("NSTextDidEndEditingNotification");
const QString TextView::DidChangeSelectionNotification = QStringLiteral("NSTextViewDidChangeSelectionNotification");

// What undoing one recorded edit puts back: the range the edit's text now
// occupies and the text it replaced. Typing extends the last record while it
// is still the undo manager's last entry.
struct TextView::TypingRecord {
    Range range;
    AttributedString replaced;
    UndoManager::EntryId id = 0;
};

namespace {

Range clampedTo(Range range, qint64 length)
{
    const qint64 location = std::clamp<qint64>(range.location, 0, length);
    return Range{location, std::clamp<qint64>(range.length, 0, length - location)};
}

bool isLineSeparator(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool isWordCharacter(const QString& s, qint64 i)
{
    const QChar c = s[i];
    if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate())
        return true;
    // An apostrophe between letters belongs to the word ("don't").
    if (c == u'\'' || c == QChar(0x2019))
        return i > 0 && i + 1 < s.size() && s[i - 1].isLetterOrNumber() && s[i + 1].isLetterOrNumber();
    return false;
}

bool isPrintable(const QString& characters)
{
    if (characters.isEmpty())
        return false;
    for (QChar c : characters) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0xF700 && u <= 0xF8FF))  // control and function keys
            return false;
    }
    return true;
}

// Text fields start their edits with the window's field editor when they
// take the focus. The provider is installed from this file because every
// program that edits text links it; a registration in a file nothing refers
// to would be dropped from the static library.
[[maybe_unused]] const bool fieldEditingInstalled = [] {
    TextField::setFieldEditingProvider(&TextFieldEditing::beginEditingOnFocus);
    return true;
}();

}  // namespace

TextView::TextView(Rect frame)
    : View(frame),
      textStorage_(std::make_shared<TextStorage>()),
      layoutManager_(std::make_shared<LayoutManager>()),
      textContainer_(std::make_shared<TextContainer>(Size{frame.width(), TextContainer::UnboundedSize}))
{
    textContainer_->setWidthTracksTextView(true);
    layoutManager_->addTextContainer(textContainer_);
    textStorage_->addLayoutManager(layoutManager_);
    typingAttributes_.set(NSFontAttributeName, Font::userFontOfSize(12));
    linkTextAttributes_.set(NSForegroundColorAttributeName, Color::linkColor());
    linkTextAttributes_.set(NSUnderlineStyleAttributeName, int(NSUnderlineStyleSingle));
    linkTextAttributes_.set(NSCursorAttributeName, QStringLiteral("pointingHandCursor"));
}

TextView::~TextView() = default;

const ActionTable& TextView::actionTable() const
{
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
    updateContainerWidth();
}

void TextView::setFrameSize(Size size)
{
    View::setFrameSize(size);
    updateContainerWidth();
}

void TextView::viewDidMoveToSuperview()
{
    View::viewDidMoveToSuperview();
    textContainer_->setTextView(sharedAs<TextView>());
    if (DragDestinationRegistry::registeredDraggedTypes(this).isEmpty())
        DragDestinationRegistry::registerForDraggedTypes(sharedAs<Responder>(),
                                                         {PasteboardType::RTF, PasteboardType::String});
}

void TextView::updateContainerWidth()
{
    if (!textContainer_->widthTracksTextView())
        return;
    const double width = std::max(0.0, frame().width() - 2 * textContainerInset_.width);
    textContainer_->setSize(Size{width, textContainer_->size().height});
}

// ---- content ----

QString TextView::string() const
{
    return textStorage_->string();
}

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

void TextView::setFont(const Font& font)
{
    if (textStorage_->length() > 0)
        textStorage_->addAttribute(NSFontAttributeName, font, Range{0, textStorage_->length()});
    typingAttributes_.set(NSFontAttributeName, font);
}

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

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    if (editable)
        selectable_ = true;
}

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
    const Range r = clampedTo(range, textStorage_->length());
    selectUserRange(r, r.location, r.max());
}

void TextView::selectUserRange(Range range, qint64 anchor, qint64 head)
{
    anchor_ = anchor;
    head_ = head;
    const bool changed = range != selection_;
    selection_ = range;
    typingAttributesFromSelection();
    if (changed) {
        setNeedsDisplay(true);
        postNotification(DidChangeSelectionNotification);
    }
}

void TextView::typingAttributesFromSelection()
{
    if (!richText_ || textStorage_->length() == 0)
        return;
    const qint64 index = selection_.location > 0 ? selection_.location - 1 : 0;
    Dictionary attributes = textStorage_->attributesAtIndex(std::min(index, textStorage_->length() - 1));
    // Typing after a link or an attachment does not continue it.
    attributes.removeObjectForKey(NSLinkAttributeName);
    attributes.removeObjectForKey(NSAttachmentAttributeName);
    if (!attributes.contains(NSFontAttributeName) && typingAttributes_.contains(NSFontAttributeName))
        attributes.set(NSFontAttributeName, typingAttributes_.value(NSFontAttributeName));
    typingAttributes_ = attributes;
}

// ---- editing protocol ----

void TextView::postNotification(const QString& name, const Dictionary& userInfo)
{
    const Notification notification{name, this, userInfo};
    if (auto d = delegate()) {
        if (name == DidChangeNotification)
            d->textDidChange(notification);
        else if (name == DidBeginEditingNotification)
            d->textDidBeginEditing(notification);
        else if (name == DidEndEditingNotification)
            d->textDidEndEditing(notification);
        else if (name == DidChangeSelectionNotification)
            d->textViewDidChangeSelection(notification);
    }
    NotificationCenter::defaultCenter().postNotification(notification);
}

bool TextView::shouldChangeTextInRange_replacementString(Range range, const QString* replacement)
{
    if (!editable_)
        return false;
    const Range r = clampedTo(range, textStorage_->length());
    auto d = delegate();
    if (!sessionOpen_) {
        if (d && !d->textShouldBeginEditing(this))
            return false;
        sessionOpen_ = true;
        postNotification(DidBeginEditingNotification);
    }
    if (d && !d->textView_shouldChangeTextInRange_replacementString(this, r, replacement))
        return false;
    registerUndo(r, replacement);
    return true;
}

void TextView::didChangeText()
{
    // The intrinsic size is left to the subclass: rows re-lay out only when
    // a text's height really changed.
    setNeedsDisplay(true);
    postNotification(DidChangeNotification);
}

void TextView::replaceCharactersInRange_withString(Range range, const QString& string)
{
    const Range r = clampedTo(range, textStorage_->length());
    textStorage_->replaceCharactersInRange(r, string);
    if (selection_.max() > textStorage_->length())
        selection_ = clampedTo(selection_, textStorage_->length());
}

bool TextView::replaceWithUserEdit(Range range, const AttributedString& text, bool typing, const QString& actionName)
{
    const Range r = clampedTo(range, textStorage_->length());
    typingChange_ = typing;
    const QString replacement = text.string();
    const bool allowed = shouldChangeTextInRange_replacementString(r, &replacement);
    typingChange_ = false;
    if (!allowed)
        return false;
    textStorage_->replaceCharactersInRange(r, text);
    if (!actionName.isEmpty() && allowsUndo_)
        if (auto manager = undoManager())
            manager->setActionName(actionName);
    const qint64 end = r.location + text.length();
    selectUserRange(Range{end, 0}, end, end);
    didChangeText();
    return true;
}

void TextView::registerUndo(Range range, const QString* replacement)
{
    auto manager = allowsUndo_ ? undoManager() : nullptr;
    if (!manager || !manager->isUndoRegistrationEnabled()) {
        typing_.reset();
        return;
    }
    const qint64 newLength = replacement ? replacement->size() : range.length;
    if (typingChange_ && typing_ && manager->isLastUndoEntry(typing_->id)) {
        TypingRecord& t = *typing_;
        if (range.length == 0 && range.location == t.range.max()) {  // typed on
            t.range.length += newLength;
            return;
        }
        if (newLength == 0 && range.length > 0) {
            if (range.max() == t.range.max() && range.location >= t.range.location) {  // typed text taken back
                t.range.length -= range.length;
                return;
            }
            if (range.max() == t.range.location && t.range.length == 0) {  // deleting backwards further
                AttributedString before = textStorage_->attributedString().attributedSubstringFromRange(range);
                before.appendAttributedString(t.replaced);
                t.replaced = before;
                t.range.location = range.location;
                return;
            }
            if (range.location == t.range.max()) {  // deleting forwards further
                t.replaced.appendAttributedString(textStorage_->attributedString().attributedSubstringFromRange(range));
                return;
            }
        }
    }
    auto record = std::make_shared<TypingRecord>();
    record->range = Range{range.location, newLength};
    record->replaced = textStorage_->attributedString().attributedSubstringFromRange(range);
    record->id = manager->registerUndo(sharedAs<TextView>(),
                                       [record](TextView& view) { view.undoReplacement(record); });
    if (typingChange_)
        manager->setActionName(localized("Typing"));
    typing_ = typingChange_ ? record : nullptr;
}

void TextView::undoReplacement(const std::shared_ptr<TypingRecord>& record)
{
    typing_.reset();
    const Range r = clampedTo(record->range, textStorage_->length());
    auto inverse = std::make_shared<TypingRecord>();
    inverse->range = Range{r.location, record->replaced.length()};
    inverse->replaced = textStorage_->attributedString().attributedSubstringFromRange(r);
    textStorage_->replaceCharactersInRange(r, record->replaced);
    if (auto manager = undoManager())
        manager->registerUndo(sharedAs<TextView>(), [inverse](TextView& view) { view.undoReplacement(inverse); });
    goalX_.reset();
    selectUserRange(inverse->range, inverse->range.location, inverse->range.max());
    didChangeText();
}

void TextView::breakUndoCoalescing()
{
    typing_.reset();
}

bool TextView::isCoalescingUndo() const
{
    if (!typing_)
        return false;
    auto manager = undoManager();
    return manager && manager->isLastUndoEntry(typing_->id);
}

void TextView::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    goalX_.reset();
    const Range range = selection_;
    if (!replaceWithUserEdit(range, typed(text), true, QString()))
        return;
    // A typed delimiter finishes a word; a URL before it becomes a link.
    if (linkDetection_ && (text.back().isSpace() || isLineSeparator(text.back())))
        detectLinks(Range{range.location, text.size()});
}

// ---- keys ----

QString TextView::selectorForKeyEvent(const Event& event, bool* typesText)
{
    using namespace EventModifierFlags;
    const auto flags = event.modifierFlags();
    // Qualified: Control is also the control class.
    const bool shift = flags & Shift, option = flags & Option, command = flags & Command,
               control = flags & EventModifierFlags::Control;
    const auto modify = [shift](const char* selector) {
        QString s = QString::fromLatin1(selector);
        if (shift)
            s.insert(s.size() - 1, QStringLiteral("AndModifySelection"));
        return s;
    };
    if (typesText)
        *typesText = false;
    switch (event.keyCode()) {
    case KeyCode::Return:
    case 76:  // keypad Enter
        if (option)
            return QStringLiteral("insertNewlineIgnoringFieldEditor:");
        return control ? QStringLiteral("insertLineBreak:") : QStringLiteral("insertNewline:");
    case KeyCode::Tab:
        if (shift)
            return QStringLiteral("insertBacktab:");
        return option ? QStringLiteral("insertTabIgnoringFieldEditor:") : QStringLiteral("insertTab:");
    case KeyCode::Delete:
        if (command)
            return QStringLiteral("deleteToBeginningOfLine:");
        return option ? QStringLiteral("deleteWordBackward:") : QStringLiteral("deleteBackward:");
    case KeyCode::ForwardDelete:
        if (command)
            return QStringLiteral("deleteToEndOfLine:");
        return option ? QStringLiteral("deleteWordForward:") : QStringLiteral("deleteForward:");
    case KeyCode::Escape:
        return QStringLiteral("cancelOperation:");
    case KeyCode::LeftArrow:
        return modify(command ? "moveToBeginningOfLine:" : option ? "moveWordLeft:" : "moveLeft:");
    case KeyCode::RightArrow:
        return modify(command ? "moveToEndOfLine:" : option ? "moveWordRight:" : "moveRight:");
    case KeyCode::UpArrow:
        return modify(command ? "moveToBeginningOfDocument:" : "moveUp:");
    case KeyCode::DownArrow:
        return modify(command ? "moveToEndOfDocument:" : "moveDown:");
    default:
        break;
    }
    // Command and Control combinations are key equivalents (the menus'), not text.
    if (typesText && !command && !control)
        *typesText = isPrintable(event.characters());
    return QString();
}

void TextView::keyDown(const Event& event)
{
    bool typesText = false;
    const QString selector = selectorForKeyEvent(event, &typesText);
    if (!selector.isEmpty())
        doCommandBySelector(selector);
    else if (typesText)
        insertText(event.characters());
}

void TextView::doCommandBySelector(const QString& selector)
{
    tryToPerform(selector, nullptr);
}

// ---- insertion actions ----

void TextView::insertNewline(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Return);
    else
        insertText(QStringLiteral("\n"));
}

void TextView::insertNewlineIgnoringFieldEditor(const ObjectPtr&)
{
    insertText(QStringLiteral("\n"));
}

void TextView::insertLineBreak(const ObjectPtr&)
{
    insertText(QString(QChar(0x2028)));
}

void TextView::insertTab(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Tab);
    else
        insertText(QStringLiteral("\t"));
}

void TextView::insertTabIgnoringFieldEditor(const ObjectPtr&)
{
    insertText(QStringLiteral("\t"));
}

void TextView::insertBacktab(const ObjectPtr&)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Backtab);
}

void TextView::cancelOperation(const ObjectPtr& sender)
{
    if (fieldEditor_)
        endEditingWithMovement(TextMovement::Cancel);
    else if (auto next = nextResponder())
        next->tryToPerform(QStringLiteral("cancelOperation:"), sender);
}

bool TextView::endEditingWithMovement(int movement)
{
    if (auto d = delegate(); d && !d->textShouldEndEditing(this))
        return false;
    sessionOpen_ = false;
    breakUndoCoalescing();
    Dictionary info;
    info.set(QStringLiteral("NSTextMovement"), movement);
    postNotification(DidEndEditingNotification, info);
    return true;
}

// ---- deletion ----

void TextView::deleteTo(Direction direction)
{
    goalX_.reset();
    Range range = selection_;
    if (range.length == 0) {
        const qint64 from = selection_.location;
        const qint64 to = target(direction, from);
        range = Range{std::min(from, to), std::abs(to - from)};
        if (range.length == 0)
            return;
    }
    replaceWithUserEdit(range, AttributedString(), true, QString());
}

void TextView::deleteBackward(const ObjectPtr&) { deleteTo(Direction::Left); }
void TextView::deleteForward(const ObjectPtr&) { deleteTo(Direction::Right); }
void TextView::deleteWordBackward(const ObjectPtr&) { deleteTo(Direction::WordLeft); }
void TextView::deleteWordForward(const ObjectPtr&) { deleteTo(Direction::WordRight); }
void TextView::deleteToBeginningOfLine(const ObjectPtr&) { deleteTo(Direction::LineStart); }
void TextView::deleteToEndOfLine(const ObjectPtr&) { deleteTo(Direction::LineEnd); }

void TextView::delete_(const ObjectPtr&)
{
    if (selection_.length == 0)
        return;
    breakUndoCoalescing();
    replaceWithUserEdit(selection_, AttributedString(), false, localized("Delete"));
}

// ---- movement ----

qint64 TextView::target(Direction direction, qint64 from)
{
    const QString& s = textStorage_->string();
    const qint64 n = s.size();
    from = std::clamp<qint64>(from, 0, n);
    switch (direction) {
    case Direction::Left:
        if (from >= 2 && s[from - 1].isLowSurrogate() && s[from - 2].isHighSurrogate())
            return from - 2;
        return std::max<qint64>(0, from - 1);
    case Direction::Right:
        if (from + 1 < n && s[from].isHighSurrogate() && s[from + 1].isLowSurrogate())
            return from + 2;
        return std::min(n, from + 1);
    case Direction::WordLeft: {
        qint64 i = from;
        while (i > 0 && !isWordCharacter(s, i - 1))
            --i;
        while (i > 0 && isWordCharacter(s, i - 1))
            --i;
        return i;
    }
    case Direction::WordRight: {
        qint64 i = from;
        while (i < n && !isWordCharacter(s, i))
            ++i;
        while (i < n && isWordCharacter(s, i))
            ++i;
        return i;
    }
    case Direction::LineStart:
    case Direction::LineEnd: {
        if (n == 0 || (from == n && isLineSeparator(s[n - 1])))
            return from;  // on the empty last line
        Range line;
        layoutManager_->lineFragmentRectForGlyphAtIndex(from, &line);
        if (direction == Direction::LineStart)
            return line.location;
        qint64 end = line.max();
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
        size_t line = lines.size();  // the extra line
        if (!onExtraLine) {
            line = 0;
            while (line + 1 < lines.size() && from >= lines[line].characterRange.max())
                ++line;
        }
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
    breakUndoCoalescing();
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    if (!vertical)
        goalX_.reset();
    const bool backwards = direction == Direction::Left || direction == Direction::Up ||
                           direction == Direction::WordLeft || direction == Direction::LineStart ||
                           direction == Direction::DocStart;
    if (!extend) {
        qint64 to = 0;
        if (selection_.length > 0 && (direction == Direction::Left || direction == Direction::Right))
            to = backwards ? selection_.location : selection_.max();
        else
            to = target(direction, backwards ? selection_.location : selection_.max());
        selectUserRange(Range{to, 0}, to, to);
        return;
    }
    const qint64 anchor = selection_.length == 0 ? selection_.location : anchor_;
    const qint64 head = selection_.length == 0 ? selection_.location : head_;
    const qint64 to = target(direction, head);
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

// ---- pasteboard ----

bool TextView::writeSelectionToPasteboard(Pasteboard& pasteboard) const
{
    if (selection_.length == 0)
        return false;
    return RichTextPasteboard::write(pasteboard, textStorage_->attributedString().attributedSubstringFromRange(selection_),
                                     richText_);
}

bool TextView::readSelectionFromPasteboard(Pasteboard& pasteboard, bool plainOnly)
{
    std::optional<AttributedString> text;
    if (!plainOnly && richText_)
        text = RichTextPasteboard::readRich(pasteboard);
    if (!text) {
        const auto plain = RichTextPasteboard::readPlain(pasteboard);
        if (!plain)
            return false;
        text = typed(*plain);
    }
    breakUndoCoalescing();
    return replaceWithUserEdit(selection_, *text, false, localized("Paste"));
}

void TextView::copy(const ObjectPtr&)
{
    writeSelectionToPasteboard(*Pasteboard::generalPasteboard());
}

void TextView::cut(const ObjectPtr&)
{
    if (selection_.length == 0 || !editable_)
        return;
    if (!writeSelectionToPasteboard(*Pasteboard::generalPasteboard()))
        return;
    breakUndoCoalescing();
    replaceWithUserEdit(selection_, AttributedString(), false, localized("Cut"));
}

void TextView::paste(const ObjectPtr&)
{
    readSelectionFromPasteboard(*Pasteboard::generalPasteboard(), false);
}

void TextView::pasteAsPlainText(const ObjectPtr&)
{
    readSelectionFromPasteboard(*Pasteboard::generalPasteboard(), true);
}

// ---- dropping ----

qint64 TextView::characterIndexAtWindowPoint(Point locationInWindow) const
{
    const Point inView = convertPoint_fromView(locationInWindow, nullptr);
    const Point inContainer{inView.x - textContainerOrigin().x, inView.y - textContainerOrigin().y};
    return layoutManager_->characterIndexForPoint_inTextContainer(inContainer, textContainer_.get());
}

unsigned TextView::dragOperationForDraggingInfo_type(DraggingSession& info, const QString& type)
{
    if (!editable_ || type.isEmpty())
        return DragOperation::None;
    const unsigned mask = info.draggingSourceOperationMask();
    if (mask & DragOperation::Copy)
        return DragOperation::Copy;
    return mask & DragOperation::Generic;
}

unsigned TextView::draggingEntered(DraggingSession& info)
{
    const auto pasteboard = info.draggingPasteboard();
    const QString type =
        pasteboard ? pasteboard->availableTypeFromArray({PasteboardType::RTF, PasteboardType::String}) : QString();
    return dragOperationForDraggingInfo_type(info, type);
}

unsigned TextView::draggingUpdated(DraggingSession& info)
{
    return draggingEntered(info);
}

bool TextView::performDragOperation(DraggingSession& info)
{
    const auto pasteboard = info.draggingPasteboard();
    if (!pasteboard || draggingEntered(info) == DragOperation::None)
        return false;
    setSelectedRange(Range{characterIndexAtWindowPoint(info.draggingLocation()), 0});
    return readSelectionFromPasteboard(*pasteboard, false);
}

// ---- links ----

void TextView::clickedOnLink_atIndex(const Value& link, qint64 characterIndex)
{
    if (auto d = delegate(); d && d->textView_clickedOnLink_atIndex(this, link, characterIndex))
        return;
    if (const Url* url = link.url())
        TextLinkOpener::openURL(*url);
    else if (const auto parsed = Url::URLWithString(link.string()))
        TextLinkOpener::openURL(*parsed);
}

void TextView::checkTextInDocument(const ObjectPtr&)
{
    if (linkDetection_)
        detectLinks(Range{0, textStorage_->length()});
}

void TextView::detectLinks(Range range)
{
    const QString& s = textStorage_->string();
    // Whole paragraphs, so a URL the range cuts is seen entire.
    qint64 start = std::clamp<qint64>(range.location, 0, s.size());
    qint64 end = std::clamp<qint64>(range.max(), start, s.size());
    while (start > 0 && !isLineSeparator(s[start - 1]))
        --start;
    while (end < s.size() && !isLineSeparator(s[end]))
        ++end;
    const auto links = LinkDetector::linksInString(s, Range{start, end - start});
    if (links.empty())
        return;
    textStorage_->beginEditing();
    for (const auto& link : links) {
        bool linked = false;
        textStorage_->attributedString().enumerateAttribute(NSLinkAttributeName, link.range,
                                                            [&](const Value& v, Range, bool* stop) {
                                                                if (!v.isNull())
                                                                    linked = *stop = true;
                                                            });
        if (!linked)
            textStorage_->addAttribute(NSLinkAttributeName, link.url, link.range);
    }
    textStorage_->endEditing();
    setNeedsDisplay(true);
}

// ---- find indicator, menu, size ----

void TextView::showFindIndicatorForRange(Range range)
{
    findIndicatorRange_ = clampedTo(range, textStorage_->length());
    setNeedsDisplay(true);
}

std::shared_ptr<Menu> TextView::defaultMenu()
{
    static const std::shared_ptr<Menu> menu = Menu::make();
    return menu;
}

std::shared_ptr<TouchBar> TextView::touchBar()
{
    if (!touchBar_)
        touchBar_ = makeTouchBar();
    return touchBar_;
}

std::shared_ptr<TouchBar> TextView::makeTouchBar()
{
    auto bar = std::make_shared<TouchBar>();
    bar->setDelegate(sharedAs<TextView>());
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
    return layoutManager_->usedRectForTextContainer(textContainer_.get()).height();
}

Size TextView::intrinsicContentSize() const
{
    return Size{ViewNoIntrinsicMetric, std::round(usedTextHeight())};
}

// ---- first responder, drawing, mouse ----

bool TextView::becomeFirstResponder()
{
    return selectable_;
}

bool TextView::resignFirstResponder()
{
    if (sessionOpen_) {
        if (auto d = delegate(); d && !d->textShouldEndEditing(this))
            return false;
        sessionOpen_ = false;
        breakUndoCoalescing();
        Dictionary info;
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
    painter.drawAttributedStringInRect(textStorage_->attributedString(),
                                       Rect(origin.x + padding, origin.y,
                                            std::max(0.0, textContainer_->size().width - 2 * padding),
                                            std::max(bounds().height() - origin.y, 0.0)));
}

void TextView::mouseDown(const Event& event)
{
    if (!selectable_)
        return View::mouseDown(event);
    const Point inView = convertPoint_fromView(event.locationInWindow(), nullptr);
    const Point inContainer{inView.x - textContainerOrigin().x, inView.y - textContainerOrigin().y};
    const qint64 index = characterIndexAtWindowPoint(event.locationInWindow());
    // A press on a link's glyphs follows it; anywhere else it places the cursor.
    // The nearest insertion point may lie after the pressed character.
    for (qint64 i : {index - 1, index}) {
        if (i < 0 || i >= textStorage_->length())
            continue;
        const Value link = textStorage_->attributedString().attributeAtIndex(NSLinkAttributeName, i);
        const Rect glyphs =
            layoutManager_->boundingRectForGlyphRange_inTextContainer(Range{i, 1}, textContainer_.get());
        if (!link.isNull() && glyphs.contains(inContainer)) {
            clickedOnLink_atIndex(link, i);
            return;
        }
    }
    if (event.modifierFlags() & EventModifierFlags::Shift) {
        const qint64 anchor = selection_.length == 0 ? selection_.location : anchor_;
        breakUndoCoalescing();
        selectUserRange(Range{std::min(anchor, index), std::abs(index - anchor)}, anchor, index);
        return;
    }
    setSelectedRange(Range{index, 0});
}

}  // namespace platform
