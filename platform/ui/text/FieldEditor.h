#pragma once

#include "platform/ui/text/TextView.h"

#include <memory>

namespace platform {

class Window;

// The text view a window lends to its text fields while one is edited, so
// every field edits with the same machinery as the text views. Return, Tab,
// Shift-Tab and Escape end the session (textDidEndEditing with the
// movement) instead of being typed; the client, the field's delegate, then
// takes the text and calls endEditingForClient.
class FieldEditor : public TextView {
public:
    FieldEditor();

    // One per window, made on first request.
    static std::shared_ptr<FieldEditor> fieldEditorForWindow(const std::shared_ptr<Window>& window);

    // Covers the client's bounds with the field editor, gives it the text
    // (selected whole) and the focus; a client still being edited first
    // hears its end. False when the client is in no window or the focus
    // could not be taken.
    bool beginEditingForClient(const std::shared_ptr<View>& client, const AttributedString& text,
                               const std::shared_ptr<TextViewDelegate>& delegate);
    // Takes the field editor out of the client (the client keeps the focus
    // when the field editor had it) and drops the undo of its typing.
    void endEditingForClient();
    std::shared_ptr<View> client() const { return client_.lock(); }
    // Whatever must live as long as the current edit (a delegate bridge).
    std::shared_ptr<void> editingOwner() const { return owner_; }
    void setEditingOwner(const std::shared_ptr<void>& owner) { owner_ = owner; }

    // True while endEditingForClient gives the focus back to the client it
    // stopped editing: that client must not start a new edit from it.
    bool isReturningFocusToClient() const { return returningFocus_; }

    bool resignFirstResponder() override;

private:
    std::weak_ptr<View> client_;
    std::shared_ptr<void> owner_;
    bool resigning_ = false;
    bool returningFocus_ = false;
};

using FieldEditorPtr = std::shared_ptr<FieldEditor>;

}  // namespace platform
