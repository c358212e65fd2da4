#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/core/text/AttributedString.h"
#include "platform/core/text/Color.h"
#include "platform/core/text/Font.h"
#include "platform/core/text/ParagraphStyle.h"
#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/text/TouchBarDelegate.h"
#include "platform/ui/views/View.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform {

class LayoutManager;
class Menu;
class Pasteboard;
class TextContainer;
class TextStorage;
class TextViewDelegate;
class TouchBar;
class UndoManager;

// The editable text view: a text storage, its layout manager and one text
// container that follows the view's width. The view is flipped; the
// container sits at textContainerOrigin. All indexes are UTF-16 units.
//
// User edits (typing, the key-binding actions, paste, cut, delete:) follow
// the editing protocol: shouldChangeTextInRange_replacementString (which on
// the first change of a session asks textShouldBeginEditing and posts
// "NSTextDidBeginEditingNotification", then asks the delegate and records
// the undo), the change, the new selection
// ("NSTextViewDidChangeSelectionNotification"), then didChangeText
// ("NSTextDidChangeNotification"). Resigning first responder after changes
// asks textShouldEndEditing and posts "NSTextDidEndEditingNotification".
// setString and the text storage's own mutators tell nobody. Edits register
// with the undo manager of the responder chain (the window's) when undo is
// allowed; typing is undone as one step until the insertion point moves
// away or breakUndoCoalescing is called.
class TextView : public View, public TouchBarDelegate, public DraggingDestination {
public:
    static const QString DidBeginEditingNotification;
    static const QString DidChangeNotification;
    static const QString DidEndEditingNotification;
    static const QString DidChangeSelectionNotification;

    explicit TextView(Rect frame = Rect());
    ~TextView() override;
    QString className() const override { return QStringLiteral("NSTextView"); }
    bool isFlipped() const override { return true; }

    // Text system.
    std::shared_ptr<TextStorage> textStorage() const { return textStorage_; }
    std::shared_ptr<LayoutManager> layoutManager() const { return layoutManager_; }
    std::shared_ptr<TextContainer> textContainer() const { return textContainer_; }
    Size textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(Size inset);
    Point textContainerOrigin() const { return Point{textContainerInset_.width, textContainerInset_.height}; }

    // Content.
    QString string() const;
    // No delegate callbacks; the insertion point goes to the end.
    virtual void setString(const QString& string);
    AttributedString attributedString() const;
    Font font() const;
    virtual void setFont(const Font& font);  // all text and the typing attributes
    Color textColor() const;
    virtual void setTextColor(const Color& color);  // all text and the typing attributes
    // The alignment of the first paragraph (of the typing attributes while
    // there is no text); setting it aligns every paragraph and the typing
    // attributes, keeping the rest of each paragraph's style.
    TextAlignment alignment() const;
    virtual void setAlignment(TextAlignment alignment);
    const Dictionary& typingAttributes() const { return typingAttributes_; }
    void setTypingAttributes(const Dictionary& attributes);
    bool isRichText() const { return richText_; }
    void setRichText(bool rich) { richText_ = rich; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable);
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool fieldEditor) { fieldEditor_ = fieldEditor; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws) { drawsBackground_ = draws; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    bool allowsUndo() const { return allowsUndo_; }
    void setAllowsUndo(bool allows) { allowsUndo_ = allows; }
    int focusRingType() const { return focusRingType_; }
    void setFocusRingType(int type) { focusRingType_ = type; }

    // Checking flags: kept for the callers, nothing checks spelling here.
    bool isContinuousSpellCheckingEnabled() const { return continuousSpellChecking_; }
    void setContinuousSpellCheckingEnabled(bool on) { continuousSpellChecking_ = on; }
    bool isGrammarCheckingEnabled() const { return grammarChecking_; }
    void setGrammarCheckingEnabled(bool on) { grammarChecking_ = on; }
    bool isAutomaticSpellingCorrectionEnabled() const { return spellingCorrection_; }
    void setAutomaticSpellingCorrectionEnabled(bool on) { spellingCorrection_ = on; }
    bool isAutomaticLinkDetectionEnabled() const { return linkDetection_; }
    void setAutomaticLinkDetectionEnabled(bool on) { linkDetection_ = on; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextViewDelegate>& delegate) { delegate_ = delegate; }

    // Selection.
    Range selectedRange() const { return selection_; }
    void setSelectedRange(Range range);

    // The editing protocol.
    virtual bool shouldChangeTextInRange_replacementString(Range range, const QString* replacement);
    bool shouldChangeTextInRange_replacementString(Range range, const QString& replacement)
    {
        return shouldChangeTextInRange_replacementString(range, &replacement);
    }
    virtual void didChangeText();
    // Before any change to the text (an edit of the storage, by anyone) or
    // to its container's geometry: what was measured from the layout may
    // no longer hold.
    virtual void textLayoutMayChange() {}
    // Replaces without asking or telling anyone (the programmatic form).
    void replaceCharactersInRange_withString(Range range, const QString& string);
    // Typing: replaces the selection with the text in the typing attributes.
    virtual void insertText(const QString& text);
    void breakUndoCoalescing();
    bool isCoalescingUndo() const;

    // Keys: the default bindings turn a key into an action selector
    // ("moveWordLeft:") or typed text; doCommandBySelector runs it.
    void keyDown(const Event& event) override;
    static QString selectorForKeyEvent(const Event& event, bool* typesText);
    void doCommandBySelector(const QString& selector);

    // Key-binding actions.
    void insertNewline(const ObjectPtr& sender = nullptr);
    void insertNewlineIgnoringFieldEditor(const ObjectPtr& sender = nullptr);
    void insertLineBreak(const ObjectPtr& sender = nullptr);
    void insertTab(const ObjectPtr& sender = nullptr);
    void insertTabIgnoringFieldEditor(const ObjectPtr& sender = nullptr);
    void insertBacktab(const ObjectPtr& sender = nullptr);
    void cancelOperation(const ObjectPtr& sender = nullptr);
    void deleteBackward(const ObjectPtr& sender = nullptr);
    void deleteForward(const ObjectPtr& sender = nullptr);
    void deleteWordBackward(const ObjectPtr& sender = nullptr);
    void deleteWordForward(const ObjectPtr& sender = nullptr);
    void deleteToBeginningOfLine(const ObjectPtr& sender = nullptr);
    void deleteToEndOfLine(const ObjectPtr& sender = nullptr);
    virtual void delete_(const ObjectPtr& sender = nullptr);  // delete:
    void moveLeft(const ObjectPtr& sender = nullptr);
    void moveRight(const ObjectPtr& sender = nullptr);
    void moveUp(const ObjectPtr& sender = nullptr);
    void moveDown(const ObjectPtr& sender = nullptr);
    void moveWordLeft(const ObjectPtr& sender = nullptr);
    void moveWordRight(const ObjectPtr& sender = nullptr);
    void moveToBeginningOfLine(const ObjectPtr& sender = nullptr);
    void moveToEndOfLine(const ObjectPtr& sender = nullptr);
    void moveToBeginningOfDocument(const ObjectPtr& sender = nullptr);
    void moveToEndOfDocument(const ObjectPtr& sender = nullptr);
    void moveLeftAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveRightAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveUpAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveDownAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveWordLeftAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveWordRightAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveToBeginningOfLineAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveToEndOfLineAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveToBeginningOfDocumentAndModifySelection(const ObjectPtr& sender = nullptr);
    void moveToEndOfDocumentAndModifySelection(const ObjectPtr& sender = nullptr);
    void selectAll(const ObjectPtr& sender = nullptr);

    // Pasteboard (the general one). Copy writes the rich and plain forms;
    // paste takes rich text only into a rich-text view.
    virtual void copy(const ObjectPtr& sender = nullptr);
    virtual void cut(const ObjectPtr& sender = nullptr);
    virtual void paste(const ObjectPtr& sender = nullptr);
    virtual void pasteAsPlainText(const ObjectPtr& sender = nullptr);
    bool writeSelectionToPasteboard(Pasteboard& pasteboard) const;
    bool readSelectionFromPasteboard(Pasteboard& pasteboard, bool plainOnly);

    // Dropping text: once in a window the view takes plain and rich text
    // drags; a drop is inserted where it lands, as a paste is.
    virtual unsigned dragOperationForDraggingInfo_type(DraggingSession& info, const QString& type);
    unsigned draggingEntered(DraggingSession& info) override;
    unsigned draggingUpdated(DraggingSession& info) override;
    bool performDragOperation(DraggingSession& info) override;

    // Links.
    const Dictionary& linkTextAttributes() const { return linkTextAttributes_; }
    void setLinkTextAttributes(const Dictionary& attributes) { linkTextAttributes_ = attributes; }
    // The delegate first; else the link opens through the link opener.
    virtual void clickedOnLink_atIndex(const Value& link, qint64 characterIndex);
    // Re-checks the whole text; with link detection on, written URLs become
    // link runs (attributes only: no undo, no change notification).
    virtual void checkTextInDocument(const ObjectPtr& sender = nullptr);

    // Find indicator: the host highlights the range; headless it is recorded.
    void showFindIndicatorForRange(Range range);
    std::optional<Range> findIndicatorRange() const { return rare_ ? rare_->findIndicatorRange : std::nullopt; }

    // The context menu all text views share, made empty on first request;
    // the application fills it.
    static std::shared_ptr<Menu> defaultMenu();

    // Touch Bar: made on first request (makeTouchBar) and kept. The text
    // view's own bar shows the text-style and candidate-list items.
    std::shared_ptr<TouchBar> touchBar();
    void setTouchBar(const std::shared_ptr<TouchBar>& bar);
    virtual std::shared_ptr<TouchBar> makeTouchBar();
    std::shared_ptr<TouchBarItem> touchBar_makeItemForIdentifier(TouchBar* touchBar,
                                                                  const QString& identifier) override;

    // No intrinsic width; the used height of the laid-out text, rounded to
    // whole points with halves away from zero.
    Size intrinsicContentSize() const override;
    double usedTextHeight() const;
    // Off unless asked, so a view keeps the frame it is given. When on, the
    // frame's height follows the text: the used height plus the container
    // inset above and below, after every edit of the text and every change
    // of width or inset.
    bool isVerticallyResizable() const { return verticallyResizable_; }
    void setVerticallyResizable(bool resizable);
    // Fits the frame's height to the text when the view is vertically resizable.
    void sizeToFit();

    // First responder.
    bool acceptsFirstResponder() const override { return selectable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditingSessionOpen() const { return sessionOpen_; }

    void setFrameSize(Size size) override;
    void viewDidMoveToSuperview() override;
    void drawRect(Painter& painter, Rect dirtyRect) override;
    void mouseDown(const Event& event) override;
    const ActionTable& actionTable() const override;

protected:
    // Ends the session when the field editor leaves with a movement: asks
    // textShouldEndEditing and posts the end notification.
    bool endEditingWithMovement(int movement);
    // A user edit of a range with attributed text, through the protocol.
    bool replaceWithUserEdit(Range range, const AttributedString& text, bool typing, const QString& actionName);
    void postNotification(const QString& name, const Dictionary& userInfo = {});

private:
    struct TypingRecord;
    enum class Direction { Left, Right, Up, Down, WordLeft, WordRight, LineStart, LineEnd, DocStart, DocEnd };

    AttributedString typed(const QString& text) const;
    void registerUndo(Range range, const QString* replacement);
    void undoReplacement(const std::shared_ptr<TypingRecord>& record);
    void move(Direction direction, bool extend);
    qint64 target(Direction direction, qint64 from);
    void deleteTo(Direction direction);
    void selectUserRange(Range range, qint64 anchor, qint64 head);
    void detectLinks(Range range);
    void updateContainerWidth();
    qint64 characterIndexAtWindowPoint(Point locationInWindow) const;
    void typingAttributesFromSelection();

    std::shared_ptr<TextStorage> textStorage_;
    std::shared_ptr<LayoutManager> layoutManager_;
    std::shared_ptr<TextContainer> textContainer_;
    Size textContainerInset_;
    Dictionary typingAttributes_;
    Dictionary linkTextAttributes_;
    Range selection_;
    qint64 anchor_ = 0;
    qint64 head_ = 0;
    std::optional<double> goalX_;
    bool richText_ = true;
    bool editable_ = true;
    bool selectable_ = true;
    bool fieldEditor_ = false;
    bool drawsBackground_ = true;
    Color backgroundColor_ = Color::whiteColor();
    bool allowsUndo_ = false;
    int focusRingType_ = 0;
    bool continuousSpellChecking_ = false;
    bool grammarChecking_ = false;
    bool spellingCorrection_ = false;
    bool linkDetection_ = false;
    bool verticallyResizable_ = false;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool sessionOpen_ = false;  // a change was made since becoming first responder
    bool typingChange_ = false;
    std::shared_ptr<TypingRecord> typing_;
    // What only a text view the user searches in or edits comes to hold.
    struct Rare {
        std::optional<Range> findIndicatorRange;
        std::shared_ptr<TouchBar> touchBar;
    };
    Rare& rare();
    std::unique_ptr<Rare> rare_;
};

using TextViewPtr = std::shared_ptr<TextView>;

}  // namespace platform
