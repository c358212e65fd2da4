#include "editor/operations/KQIndexAddressableItemEditorOperation.h"

#include "editor/KQEditorViewController.h"
#include "items/KQItemViewController.h"
#include "platform/core/base/Log.h"

bool KQIndexAddressableItemEditorOperation::synchronizeItemReferencesUsingEditor(KQEditorViewController& editor)
{
    const auto& list = editor.outlineList();
    if (item() && itemIndex_ != -1) {
        platform::logf(QStringLiteral("%@: Either pass index OR pointer to item"), className());
        return false;
    }
    if (item()) {
        // The stored index may lag behind inside an open transaction; the
        // operation finds the item's place when it runs.
        if (item()->getItemIndex() < 0)
            return false;
        itemIndex_ = item()->getItemIndex();
        return true;
    }
    if (itemIndex_ < 0 || itemIndex_ >= qint64(list.size()))
        return false;
    setItem(list[size_t(itemIndex_)]);
    return true;
}
