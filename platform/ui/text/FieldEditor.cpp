#include "platform/ui/text/FieldEditor.h"

#include "platform/ui/controls/TextField.h"

#include "platform/core/base/TestReset.h"
#include "platform/core/runtime/UndoManager.h"
#include "platform/ui/text/TextContainer.h"
#include "platform/ui/text/TextStorage.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/views/Window.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Entry = std::pair<std::weak_ptr<Window>, std::shared_ptr<FieldEditor>>;

std::vector<Entry>& editors()
{
    static std::vector<Entry> list;
    return list;
}

[[maybe_unused]] const bool resetsForTesting = TestReset::add([] { editors().clear(); });

}  // namespace

FieldEditor::FieldEditor()
{
    setFieldEditor(true);
    setRichText(false);
    setDrawsBackground(false);
    setAllowsUndo(true);
    // One line that grows sideways, as a field shows it.
    textContainer()->setWidthTracksTextView(false);
    textContainer()->setSize(Size{TextContainer::UnboundedSize, TextContainer::UnboundedSize});
}

std::shared_ptr<FieldEditor> FieldEditor::fieldEditorForWindow(const std::shared_ptr<Window>& window)
{
    if (!window)
        return nullptr;
    auto& list = editors();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.first.expired(); }), list.end());
    for (const auto& [w, editor] : list)
        if (w.lock() == window)
            return editor;
    auto editor = std::make_shared<FieldEditor>();
    list.emplace_back(window, editor);
    return editor;
}

bool FieldEditor::beginEditingForClient(const std::shared_ptr<View>& client, const AttributedString& text,
                                        const std::shared_ptr<TextViewDelegate>& delegate)
{
    auto window = client ? client->window() : nullptr;
    if (!window)
        return false;
    if (this->client()) {
        // The field being edited hears that its edit ends first.
        if (!endEditingWithMovement(TextMovement::Other))
            return false;
        if (this->client())
            endEditingForClient();
    }
    client_ = client;
    setDelegate(delegate);
    setFrame(client->bounds());
    client->addSubview(sharedAs<FieldEditor>());
    if (auto field = std::dynamic_pointer_cast<TextField>(client))
        field->setCoveredByFieldEditor(true);
    breakUndoCoalescing();
    textStorage()->setAttributedString(text);
    if (text.length() > 0)
        setTypingAttributes(text.attributesAtIndex(0));
    setSelectedRange(Range{0, text.length()});
    window->makeFirstResponder(sharedAs<FieldEditor>());
    if (window->firstResponder().get() != this) {
        endEditingForClient();
        return false;
    }
    return true;
}

void FieldEditor::endEditingForClient()
{
    auto client = this->client();
    auto window = this->window();
    // While resigning the window is already moving the focus on.
    const bool focused = !resigning_ && window && window->firstResponder().get() == this;
    if (auto field = std::dynamic_pointer_cast<TextField>(client))
        field->setCoveredByFieldEditor(false);
    client_.reset();
    setDelegate(nullptr);
    owner_.reset();
    // The next field edited here is another text: what was typed into this
    // one can no longer be undone in place.
    breakUndoCoalescing();
    if (auto manager = undoManager())
        manager->removeAllActionsWithTarget(this);
    if (focused) {
        returningFocus_ = true;
        window->makeFirstResponder(client && client->acceptsFirstResponder() ? client : nullptr);
        returningFocus_ = false;
    }
    removeFromSuperview();
}

}  // namespace platform

namespace platform {

bool FieldEditor::resignFirstResponder()
{
    resigning_ = true;
    const bool resigned = TextView::resignFirstResponder();
    // With nothing typed no edit was under way to end, yet the field editor
    // must not stay over a client that no longer has the focus.
    if (resigned && client())
        endEditingForClient();
    resigning_ = false;
    return resigned;
}

}  // namespace platform
