#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {
class Responder;
class View;
}  // namespace platform

class KQEditorTextViewEditor;
class KQItemTextView;
class KQNotesTextView;

// What the item and note text views ask of the outline item that owns them:
// the item operations their keys, pastes, clicks and Touch Bar lead to, and
// the item's editor for the requests that go further.
class KQEditorTextViewItem {
public:
    virtual ~KQEditorTextViewItem() = default;

    virtual std::shared_ptr<KQEditorTextViewEditor> textViewEditor() const = 0;
    virtual std::shared_ptr<KQItemTextView> textView() const = 0;
    virtual std::shared_ptr<KQNotesTextView> notesTextView() const = 0;  // null without a note
    // The row view, which takes the drags and releases the mask passes on.
    virtual std::shared_ptr<platform::View> itemView() const = 0;
    // The item as the target of its Touch Bar fold button ("pushFoldItem:").
    virtual std::shared_ptr<platform::Responder> itemResponder() = 0;

    // Keys.
    virtual void makeVisibleByScrolling() = 0;
    virtual void moveSelectedItemsInDirectionDown(bool down) = 0;
    virtual void requestShiftLayer(bool indent) = 0;
    virtual void deleteItem() = 0;
    virtual void layerShift_Check_UpdateEditor_Animate(bool deeper, bool check, bool updateEditor, bool animate) = 0;
    virtual int getLayerIndex() const = 0;
    virtual bool hasNote() const = 0;
    virtual void addAndEditNote() = 0;
    virtual void beginEditing() = 0;
    virtual void endItemEditing(unsigned mode) = 0;

    // Focus, paste and layout.
    virtual void normalizeItemStringsIfUserSelected() = 0;
    virtual void addImageDataAttachment_withType(const QByteArray& data, const QString& type) = 0;
    virtual void redrawItem() = 0;
    // A text view hanging in no row changed size.
    virtual void rowContentSizeMayHaveChanged() {}
    // The item's or the note's text (or the width it is laid out at) is
    // about to change.
    virtual void textLayoutMayHaveChanged() {}

    // Touch Bar and the mask.
    virtual bool hasSubitems() const = 0;
    virtual bool subitemsAreHidden() const = 0;
    virtual int getCategory() const = 0;
    virtual bool selectionEndFlag() const = 0;
    virtual void setSelectionEndFlag(bool flag) = 0;
};
