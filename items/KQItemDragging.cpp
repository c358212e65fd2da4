/*
 * Starts drags of outline items and answers for the strings they promise. beginDrag makes one
 * pasteboard item and one dragging image per outline item and records each pair in queue_; a read
 * of the dragging type then comes in through provideDataForType, which removes its pair. What is
 * left in queue_ is what pendingItems reports, until pasteboardFinished or the next beginDrag
 * empties it.
 */
#include "items/KQItemDragging.h"

#include "items/KQItemViewController.h"
#include "platform/core/graphics/Image.h"
#include "platform/ui/pasteboard/DraggingItem.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardItem.h"
#include "platform/ui/views/View.h"

using platform::DraggingItem;
using platform::Rect;

namespace {

// A displayed item is dragged with a snapshot of its view; one that is not
// (folded away or paged out) is not drawn and gets a 1-point frame with an
// empty image.
platform::DraggingItemPtr draggingItemFor(const KQItemDragging::ItemPtr& item,
                                          const platform::PasteboardItemPtr& pasteboardItem,
                                          KQItemDragging::FrameOf frameOf)
{
    auto dragging = std::make_shared<DraggingItem>(pasteboardItem);
    const platform::ViewPtr view = item ? item->itemView() : nullptr;
    if (view && view->superview()) {
        platform::BitmapImageRep rep = view->bitmapImageRepForCachingDisplayInRect(view->bounds());
        view->cacheDisplayInRect_toBitmapImageRep(view->bounds(), rep);
        platform::Image image;
        image.addRepresentation(rep);
        image.setSize(view->bounds().size);  // points, whatever the backing scale
        const Rect frame = frameOf == KQItemDragging::FrameOf::Bounds ? view->bounds() : view->frame();
        dragging->setDraggingFrame_contents(frame, image);
    } else {
        dragging->setDraggingFrame_contents(Rect(0, 0, 1, 1), platform::Image());
    }
    return dragging;
}

}  // namespace

bool KQItemDragging::dragInProgress()
{
    return platform::DraggingSession::current() != nullptr;
}

platform::DraggingSessionPtr KQItemDragging::beginDrag(
    const Drag& drag, const platform::Event& event, const std::shared_ptr<platform::View>& sourceView,
    const std::shared_ptr<platform::DraggingSource>& source,
    const std::shared_ptr<platform::PasteboardItemDataProvider>& provider)
{
    // The previous drag's promises end first, whichever source made them,
    // so they cannot void this drag's queue.
    platform::Pasteboard::pasteboardWithName(platform::Pasteboard::NameDrag)->clearContents();
    // Entries of an earlier drag that was not fully read may remain, and pendingItems would report
    // them as part of this one.
    queue_.clear();
    std::vector<platform::DraggingItemPtr> draggingItems;
    for (const ItemPtr& item : drag.items) {
        auto pasteboardItem = std::make_shared<platform::PasteboardItem>();
        pasteboardItem->setDataProvider(provider, {ItemDraggingType});
        // The pasteboard item is held weakly, so an unread promise does not keep it alive; the
        // outline item is held strongly, so its UUID can still be read if the outline lets go of
        // it.
        queue_.push_back(Pending{pasteboardItem, item});
        draggingItems.push_back(draggingItemFor(item, pasteboardItem, drag.frameOf));
    }
    auto session = platform::DraggingSession::beginDraggingSessionWithItems(draggingItems, event, sourceView, source);
    session->setAnimatesToStartingPositionsOnCancelOrFail(false);
    session->setDraggingFormation(drag.formation);
    return session;
}

void KQItemDragging::provideDataForType(platform::PasteboardItem* item, const QString& type)
{
    if (!item || type != ItemDraggingType)
        return;
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        // An expired pasteboard item locks to null, which cannot match because item was checked
        // above.
        if (it->pasteboardItem.lock().get() != item)
            continue;
        // Copied out because erase invalidates the entry. With A, B and C queued, a read of B
        // gives B's UUID and leaves A and C; a second read of B finds no entry and sets nothing.
        const ItemPtr outlineItem = it->item;
        queue_.erase(it);
        if (outlineItem)
            item->setString(outlineItem->globalUuid(), ItemDraggingType);
        return;
    }
}

std::vector<KQItemDragging::ItemPtr> KQItemDragging::pendingItems() const
{
    std::vector<ItemPtr> items;
    for (const Pending& pending : queue_)
        items.push_back(pending.item);
    return items;
}
