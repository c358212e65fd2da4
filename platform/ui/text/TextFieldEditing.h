#pragma once

#include "platform/ui/text/TextViewDelegate.h"

#include <memory>

namespace platform {

class TextField;

// Edits a text field with its window's field editor: the field's value goes
// into the field editor, every change comes back as the field's user edit
// (so its delegate hears begin and change), and Return, Tab, Shift-Tab,
// Escape or the focus leaving end the edit: the field reports the end and,
// for Return and Tab, sends its action.
class TextFieldEditing : public TextViewDelegate {
public:
    // False when the field is not editable or in no window.
    static bool beginEditing(const std::shared_ptr<TextField>& field);
    // The text fields' editing provider: an edit begins when an editable
    // field becomes first responder, except when the field editor is giving
    // the focus back at the end of that field's edit.
    static bool beginEditingOnFocus(const std::shared_ptr<TextField>& field);

    void textDidChange(const Notification& notification) override;
    void textDidEndEditing(const Notification& notification) override;

private:
    std::weak_ptr<TextField> field_;
};

}  // namespace platform
