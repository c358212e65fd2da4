#pragma once

#include "platform/ui/views/View.h"

#include <memory>

class KQEditorTextView;
class KQEditorTextViewItem;

// The transparent cover of an item or note text view while its item is not
// being edited: it takes the clicks, so that a click first selects or
// activates the item through the row and only then puts the cursor into the
// text at the clicked character (or follows a clicked link).
class KQTextViewMask : public platform::View {
public:
    static constexpr int coversItemText = 0;
    static constexpr int coversNote = 1;

    explicit KQTextViewMask(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQTextViewMask"); }

    bool dragged() const { return dragged_; }
    void setDragged(bool dragged) { dragged_ = dragged; }
    int coveredTextView() const { return coveredTextView_; }
    void setCoveredTextView(int covered) { coveredTextView_ = covered; }
    std::shared_ptr<KQEditorTextViewItem> item() const { return item_.lock(); }
    void setItem(const std::shared_ptr<KQEditorTextViewItem>& item) { item_ = item; }

    void mouseDown(const platform::Event& event) override;
    void mouseDragged(const platform::Event& event) override;
    void mouseUp(const platform::Event& event) override;
    void activateItemTextView(const platform::Event& event);
    void activateNotesTextView(const platform::Event& event);
    void testAndOpenLinkAtWindowLocation_inTextView(platform::Point location, KQEditorTextView& textView);
    void positionCursorAtWindowLocation_inTextView(platform::Point location, KQEditorTextView& textView);
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;

private:
    void activate(const std::shared_ptr<KQEditorTextView>& textView, const platform::Event& event);

    bool dragged_ = false;
    int coveredTextView_ = coversItemText;
    std::weak_ptr<KQEditorTextViewItem> item_;
};
