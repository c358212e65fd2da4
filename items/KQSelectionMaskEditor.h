#pragma once

#include <memory>
#include <vector>

class KQItemViewController;

// What the selection overlay needs of the editor that owns it: the selected
// items to drag, ending the multiple selection on a click, and the news
// that a drag of items began.
class KQSelectionMaskEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;
    virtual ~KQSelectionMaskEditor() = default;
    virtual std::vector<ItemPtr> itemsToWorkOn() const = 0;
    virtual void removeMultipleSelection() = 0;
    virtual void didBeginDraggingItemAnyType() = 0;
    virtual void didEndDraggingItemAnyType() {}
};
