/*
 * Connects a text field to its window's field editor for one edit. beginEditing creates a bridge
 * that becomes the editor's delegate; the editor's notifications then come back through it to the
 * field. The bridge refers to the field weakly, so the field may go away during an edit.
 */
#include "platform/ui/text/TextFieldEditing.h"

#include "platform/ui/controls/TextField.h"
#include "platform/ui/text/FieldEditor.h"

namespace platform {

namespace {

std::shared_ptr<FieldEditor> editorOf(const Notification& notification)
{
    // Notifications carry a const object, but shared_from_this must give a mutable editor. A null
    // object or another type yields null.
    auto* view = const_cast<Object*>(notification.object);
    return view ? std::dynamic_pointer_cast<FieldEditor>(view->shared_from_this()) : nullptr;
}

}  // namespace

bool TextFieldEditing::beginEditing(const std::shared_ptr<TextField>& field)
{
    if (!field || !field->isEditable())
        return false;
    auto editor = FieldEditor::fieldEditorForWindow(field->window());
    if (!editor)
        return false;
    auto bridge = std::make_shared<TextFieldEditing>();
    bridge->field_ = field;
    if (!editor->beginEditingForClient(field, field->attributedStringValue(), bridge))
        return false;
    // The field editor holds its delegate weakly; it keeps the bridge for
    // as long as the edit lasts.
    editor->setEditingOwner(bridge);
    return true;
}

bool TextFieldEditing::beginEditingOnFocus(const std::shared_ptr<TextField>& field)
{
    if (!field || !field->isEditable())
        return false;
    auto editor = FieldEditor::fieldEditorForWindow(field->window());
    if (!editor || editor->isReturningFocusToClient())
        return false;
    return beginEditing(field);
}

void TextFieldEditing::textDidChange(const Notification& notification)
{
    auto field = field_.lock();
    auto editor = editorOf(notification);
    if (field && editor)
        field->userDidChangeText(editor->string());
}

void TextFieldEditing::textDidEndEditing(const Notification& notification)
{
    auto field = field_.lock();
    auto editor = editorOf(notification);
    const int movement = notification.userInfo.value(QStringLiteral("NSTextMovement")).intValue();
    // The editor's owner is this bridge, and ending the edit may release it. The local reference
    // keeps it alive until the method returns.
    auto keepAlive = editor ? editor->editingOwner() : nullptr;
    // The editor is released even when the field has gone; only the reports to the field are
    // skipped.
    if (editor)
        editor->endEditingForClient();
    if (!field)
        return;
    field->userDidEndEditing();
    if (movement == TextMovement::Return || movement == TextMovement::Tab)
        field->sendAction();
}

}  // namespace platform
