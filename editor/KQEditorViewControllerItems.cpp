#include "editor/KQEditorViewController.h"

#include "editor/KQQuickStatsService.h"
#include "items/KQItemViewController.h"

#include <algorithm>

// What the items ask of their editor. The structure answers come from the
// outline list; commands whose work belongs to the editor's commands,
// operations, hoisting, filter, drags and images do nothing here until
// those arrive, and queries about them answer as an editor without them.

std::vector<KQIndicatorEditor::ItemPtr> KQEditorViewController::outlineItems() const
{
    return {outlineItems_.begin(), outlineItems_.end()};
}

KQEditorViewController::ItemPtr KQEditorViewController::itemAtIndex(int index) const
{
    return index >= 0 && size_t(index) < outlineItems_.size() ? outlineItems_[size_t(index)] : nullptr;
}

// Commands that do nothing until the editor's commands and operations arrive.
void KQEditorViewController::updateTextRelatedStatsWithChangeHint(const std::vector<KQItemEditor::ItemPtr>& items)
{
    if (quickStatsController_)
        quickStatsController_->updateTextRelatedStatsWithChangeHint(items);
}
void KQEditorViewController::prepareAddToItemMenu() {}

std::shared_ptr<platform::Responder> KQEditorViewController::editorResponder()
{
    return self();
}

// The document is the responder the item's Touch Bar sends its checkbox
// action to; none until the document owns the editor.
std::shared_ptr<platform::Responder> KQEditorViewController::documentResponder()
{
    return std::dynamic_pointer_cast<platform::Responder>(document());
}
