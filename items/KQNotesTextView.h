#pragma once

#include "items/KQEditorTextView.h"

#include <memory>

// The text view of an item's note, made when the note is added: note font
// and colour, its mask marked as covering the note, and pasted text that
// never becomes new items.
class KQNotesTextView : public KQEditorTextView {
public:
    using KQEditorTextView::KQEditorTextView;
    // Made and set up (the editor text view's set-up, then the note's).
    static std::shared_ptr<KQNotesTextView> make(platform::Rect frame = platform::Rect());
    QString className() const override { return QStringLiteral("KQNotesTextView"); }

    void setUp();
    void drawRect(platform::Painter& painter, platform::Rect dirtyRect) override;
    QString accessibilityLabel() const override;

protected:
    bool editsNote() const override { return true; }
};
