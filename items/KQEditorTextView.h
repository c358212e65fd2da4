#pragma once

#include "platform/ui/text/TextView.h"

#include <limits>
#include <memory>
#include <vector>

namespace platform {
class CustomTouchBarItem;
class PopoverTouchBarItem;
}  // namespace platform

class KQEditorTextViewItem;
class KQTextViewMask;

// The text view of everything typed into an outline item: structural keys
// become item and editor commands, paste is filtered (items, image files,
// images, text split into lines), copy and cut take whole items when nothing
// is selected, links follow the preference, image files dragged onto the
// text are left to the row, and styled text is inserted and appended with
// undo in the view's own font and colour. Covered by its mask while the item
// is not being edited.
class KQEditorTextView : public platform::TextView {
public:
    static const QString foldButtonIdentifier;
    static const QString noteButtonIdentifier;
    static const QString categoriesPopoverIdentifier;
    static const QString checkButtonIdentifier;
    static const QString categoryButtonIdentifierPrefix;
    static constexpr int categoryButtonCount = 11;

    explicit KQEditorTextView(platform::Rect frame = platform::Rect());
    ~KQEditorTextView() override;
    QString className() const override { return QStringLiteral("KQEditorTextView"); }

    void setUp();
    void setItemController(const std::shared_ptr<KQEditorTextViewItem>& item);
    void setItem(const std::shared_ptr<KQEditorTextViewItem>& item) { item_ = item; }
    std::shared_ptr<KQEditorTextViewItem> item() const { return item_.lock(); }
    std::shared_ptr<KQEditorTextViewItem> getItemController() const { return item(); }
    void coverWithTextViewMask();
    // An item's text view before its row is built hangs in no row: its
    // size changes reach the item from here.
    void contentSizeDidChangeInDetachedTree() override;
    // Heights the item worked out from this text no longer hold.
    void textLayoutMayChange() override;

    bool redraw() const { return redraw_; }
    void setRedraw(bool redraw) { redraw_ = redraw; }
    bool lockTextInput() const { return lockTextInput_; }
    void setLockTextInput(bool lock) { lockTextInput_ = lock; }
    bool linksChangeForegroundColor() const { return linksChangeForegroundColor_; }
    void setLinksChangeForegroundColor(bool change);
    bool pastingTextCanCreateNewItems() const { return pastingTextCanCreateNewItems_; }
    void setPastingTextCanCreateNewItems(bool can) { pastingTextCanCreateNewItems_ = can; }
    std::shared_ptr<KQTextViewMask> textViewMask() const { return textViewMask_; }
    void setTextViewMask(const std::shared_ptr<KQTextViewMask>& mask) { textViewMask_ = mask; }
    float lastIntrinsicHeight() const { return lastIntrinsicHeight_; }

    // Styled-text editing; each registers its own undo.
    void insertStringAtCursor(const QString& string);
    void insertAttributedStringAtCursor(const platform::AttributedString& text);
    void insertAttributedString_atRange(const platform::AttributedString& text, platform::Range range);
    void insertAttributedStringAtRangeValue(const platform::Dictionary& removal);
    void appendString(const QString& string) { appendString_registerUndo(string, true); }
    void appendAttributedString(const platform::AttributedString& text) { appendAttributedString_registerUndo(text, true); }
    void appendString_registerUndo(const QString& string, bool registerUndo);
    void appendAttributedString_registerUndo(const platform::AttributedString& text, bool registerUndo);
    void removeStringInRangeValue(const platform::Value& range) { removeStringInRange(range.range()); }
    void removeStringInRange(platform::Range range);
    void removeAppendedAttributedString(const platform::AttributedString& text);
    // White space and line breaks at the start or end, removed as edits
    // that can be undone and that the item hears about.
    virtual void normalizeStringBeginning();
    virtual void normalizeStringEnd();

    // Text view overrides.
    void keyDown(const platform::Event& event) override;
    void paste(const platform::ObjectPtr& sender = nullptr) override;
    void copy(const platform::ObjectPtr& sender = nullptr) override;
    void cut(const platform::ObjectPtr& sender = nullptr) override;
    void clickedOnLink_atIndex(const platform::Value& link, qint64 characterIndex) override;
    unsigned dragOperationForDraggingInfo_type(platform::DraggingSession& info, const QString& type) override;
    bool validateUserInterfaceItem(const platform::ValidatedUserInterfaceItem* item) override;
    void didChangeText() override;
    void setTextColor(const platform::Color& color) override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    platform::Size intrinsicContentSize() const override;
    void invalidateInstrinsicSizeIfNecessary();

    // Touch Bar.
    std::shared_ptr<platform::TouchBar> makeTouchBar() override;
    std::shared_ptr<platform::TouchBarItem> touchBar_makeItemForIdentifier(platform::TouchBar* touchBar,
                                                                          const QString& identifier) override;
    void updateTouchBarContent();
    void pushCategoryButton(const platform::ObjectPtr& sender);
    std::shared_ptr<platform::CustomTouchBarItem> foldButtonTouchBarItem() const
    {
        return touchBarParts_ ? touchBarParts_->fold : nullptr;
    }
    std::shared_ptr<platform::CustomTouchBarItem> noteButtonTouchBarItem() const
    {
        return touchBarParts_ ? touchBarParts_->note : nullptr;
    }
    std::shared_ptr<platform::PopoverTouchBarItem> popoverTouchBarItem() const
    {
        return touchBarParts_ ? touchBarParts_->popover : nullptr;
    }
    std::shared_ptr<platform::CustomTouchBarItem> checkButtonTouchBarItem() const
    {
        return touchBarParts_ ? touchBarParts_->check : nullptr;
    }
    const std::vector<std::shared_ptr<platform::CustomTouchBarItem>>& categoryButtons() const;

    void foldToThisLayer(const platform::ObjectPtr& sender = nullptr);
    const platform::ActionTable& actionTable() const override;

protected:
    // The note view answers YES: some keys act on the note instead.
    virtual bool editsNote() const { return false; }

private:
    void handleDelete(const platform::Event& event);
    void pasteText();
    void setUpContextMenuOnce();
    int categoryIdForButton(int index) const;
    void restoreFont(const platform::Font& font);
    void clampSelection();

    std::weak_ptr<KQEditorTextViewItem> item_;
    std::shared_ptr<KQTextViewMask> textViewMask_;
    mutable float lastIntrinsicHeight_ = std::numeric_limits<float>::quiet_NaN();
    bool redraw_ = false;
    bool lockTextInput_ = false;
    bool linksChangeForegroundColor_ = false;
    bool pastingTextCanCreateNewItems_ = false;
    // Made with the touch bar, which only the text view being edited asks for.
    struct TouchBarParts {
        std::shared_ptr<platform::CustomTouchBarItem> fold;
        std::shared_ptr<platform::CustomTouchBarItem> note;
        std::shared_ptr<platform::PopoverTouchBarItem> popover;
        std::shared_ptr<platform::CustomTouchBarItem> check;
        std::vector<std::shared_ptr<platform::CustomTouchBarItem>> categoryButtons;
    };
    TouchBarParts& touchBarParts();
    std::unique_ptr<TouchBarParts> touchBarParts_;
};

using KQEditorTextViewPtr = std::shared_ptr<KQEditorTextView>;
