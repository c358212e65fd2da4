/*
 * Lets an item row be dragged out, and lets items and images be dropped on it. As a source, a
 * mouse drag hands the item and its subitems to itemsToWriteToPasteBoard_, which later answers the
 * pasteboard's requests. As a target, the entered, updated and exited calls steer the insert line,
 * performDragOperation only records the drop, and draggingEnded carries it out.
 * draggingDestinationCurrentlySelected_ and droppedDragSequence_ link those calls and are reset
 * when the drag ends.
 */
#include "items/KQItemBackView.h"

#include "items/KQItemViewController.h"
#include "platform/core/base/Url.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"
#include "platform/ui/views/Event.h"

#include <cmath>

using platform::DraggingSession;
using platform::DragOperation::Copy;
using platform::DragOperation::Generic;
using platform::DragOperation::None;
using platform::Event;
using platform::PasteboardType::FileURL;
using platform::PasteboardType::PNG;
using platform::PasteboardType::TIFF;

namespace {

bool carriesAny(DraggingSession& info, const QStringList& types)
{
    const auto pasteboard = info.draggingPasteboard();
    if (!pasteboard)
        return false;
    const QStringList present = pasteboard->types();
    for (const QString& type : types)
        if (present.contains(type))
            return true;
    return false;
}

}  // namespace

void KQItemBackView::viewDidMoveToSuperview()
{
    NSView_BackgroundColor::viewDidMoveToSuperview();
    if (platform::DragDestinationRegistry::registeredDraggedTypes(this).isEmpty())
        platform::DragDestinationRegistry::registerForDraggedTypes(sharedAs<platform::Responder>(),
                                                                   {ItemDraggingType, TIFF, PNG, FileURL});
}

// ---- drag source ----

void KQItemBackView::mouseDragged(const Event& event)
{
    const auto item = this->item();
    const auto editor = item ? item->editor() : nullptr;
    // Further drag events can arrive while a session runs; beginning again would clear the drag
    // pasteboard and the queue that the running drag still has to answer from.
    if (!editor || KQItemDragging::dragInProgress())
        return;
    // The press has to move a little before it counts as a drag.
    const float length = std::sqrt(float(event.deltaX() * event.deltaX() + event.deltaY() * event.deltaY()));
    // The length is that of this event's own delta: (1, 1) gives about 1.41 and is ignored, (2, 0)
    // gives exactly 2 and starts the drag.
    if (length < 2.0f)
        return;

    KQItemDragging::Drag drag;
    // The item goes first and its subitems follow; the pasteboard items are made in this order,
    // and draggingEnded collects the UUIDs by walking them.
    drag.items.push_back(item);
    for (const auto& subitem : editor->subitemsOfIndex(item->index()))
        drag.items.push_back(subitem);
    drag.frameOf = KQItemDragging::FrameOf::Bounds;
    drag.formation = item->subitemsAreHidden() ? platform::DraggingFormation::None : platform::DraggingFormation::List;
    auto self = sharedAs<KQItemBackView>();
    // The row is source view, dragging source and data provider at once, so the session and
    // pasteboard callbacks below come back to this object and its queue.
    itemsToWriteToPasteBoard_.beginDrag(drag, event, self, self, self);
    editor->didBeginDraggingIndividualItem(item);
}

unsigned KQItemBackView::draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession* /*session*/,
                                                                               platform::DraggingContext /*context*/)
{
    // isItemDrag tests for this very bit, so a mask without Generic would make rows stop accepting
    // item drags.
    return Generic;
}

void KQItemBackView::draggingSession_endedAtPoint_operation(platform::DraggingSession* /*session*/,
                                                  platform::Point /*screenPoint*/, unsigned /*operation*/)
{
    const auto item = this->item();
    if (const auto editor = item ? item->editor() : nullptr)
        editor->didEndDraggingIndividualItem(item);
}

void KQItemBackView::pasteboard_item_provideDataForType(platform::Pasteboard* /*pasteboard*/,
                                                        platform::PasteboardItem* item, const QString& type)
{
    itemsToWriteToPasteBoard_.provideDataForType(item, type);
}

void KQItemBackView::pasteboardFinishedWithDataProvider(platform::Pasteboard* /*pasteboard*/)
{
    itemsToWriteToPasteBoard_.pasteboardFinished();
}

// ---- drop target ----

bool KQItemBackView::isItemDrag(DraggingSession& info) const
{
    return carriesAny(info, {ItemDraggingType}) && (info.draggingSourceOperationMask() & Generic);
}

bool KQItemBackView::dropsBelowHalf(DraggingSession& info) const
{
    // Unflipped: the lower half is below height / 2; the middle itself is "before".
    const platform::Point location = convertPoint_fromView(info.draggingLocation(), nullptr);
    // With a height of 40, y = 19 gives true (after) and y = 20 gives false (before).
    return location.y < bounds().height() / 2;
}

unsigned KQItemBackView::dropOperationFor(DraggingSession& info) const
{
    // Items are checked first, so a drag that offers both items and images answers Generic. An
    // item drag whose source does not allow Generic falls through to the image types.
    if (isItemDrag(info))
        return Generic;
    if (carriesAny(info, {TIFF, PNG, FileURL}))
        return Copy;
    return None;
}

unsigned KQItemBackView::draggingEntered(DraggingSession& info)
{
    draggingDestinationCurrentlySelected_ = true;
    return dropOperationFor(info);
}

unsigned KQItemBackView::draggingUpdated(DraggingSession& info)
{
    draggingDestinationCurrentlySelected_ = true;
    if (isItemDrag(info))
        if (auto item = this->item())
            item->drawInsertLine_afterNoteBefore(true, dropsBelowHalf(info));
    return dropOperationFor(info);
}

void KQItemBackView::draggingExited(DraggingSession& info)
{
    // With the flag down, performDragOperation refuses and draggingEnded returns before touching
    // the item, so the insert line has to be taken away here.
    draggingDestinationCurrentlySelected_ = false;
    if (isItemDrag(info))
        if (auto item = this->item())
            item->drawInsertLine_afterNoteBefore(false, false);
    info.setAnimatesToDestination(true);
}

bool KQItemBackView::performDragOperation(DraggingSession& info)
{
    if (!draggingDestinationCurrentlySelected_)
        return false;
    // Nothing is moved or attached yet; draggingEnded compares this number with its own drag's to
    // know that a drop was accepted here. Zero stands for no drop.
    droppedDragSequence_ = info.draggingSequenceNumber();
    return true;
}

void KQItemBackView::draggingEnded(DraggingSession& info)
{
    info.setAnimatesToDestination(true);
    // Ended comes for cancelled and failed drags too; only one released over
    // this row with an operation drops anything here.
    const bool dropped = draggingDestinationCurrentlySelected_ && droppedDragSequence_ != 0 &&
                         droppedDragSequence_ == info.draggingSequenceNumber();
    const bool wasOver = draggingDestinationCurrentlySelected_;
    // Both fields are reset before the first return, so no path leaves state behind for the next
    // drag; their old values are kept in the locals above.
    draggingDestinationCurrentlySelected_ = false;
    droppedDragSequence_ = 0;
    const auto item = this->item();
    if (!item || !wasOver)
        return;
    const bool itemDrag = isItemDrag(info);
    if (itemDrag)
        item->drawInsertLine_afterNoteBefore(false, false);
    if (!dropped)
        return;

    if (itemDrag) {
        const bool after = dropsBelowHalf(info);
        std::vector<QString> globalUuids;
        // isItemDrag found a type, so there is a pasteboard. For a promised UUID this read is what
        // makes the source hand it out; pasteboard items without one are skipped.
        for (const auto& pasteboardItem : info.draggingPasteboard()->pasteboardItems())
            if (auto uuid = pasteboardItem->stringForType(ItemDraggingType))
                globalUuids.push_back(*uuid);
        if (!globalUuids.empty())
            item->moveItemsWithGlobalUuids_afterNotBeforeSelf(globalUuids, after);
    }
    attachDroppedImages(info, item);
}

void KQItemBackView::attachDroppedImages(DraggingSession& info, const std::shared_ptr<KQItemViewController>& item)
{
    // One image per kind the drag carries; data that is no image is refused
    // further on, where the attachment is made.
    const auto pasteboard = info.draggingPasteboard();
    const auto& pasteboardItems = pasteboard->pasteboardItems();
    // Kinds are the outer loop, so two pasteboard items that each hold both kinds give four
    // attachments, both TIFFs before both PNGs.
    for (const auto& [type, name] : {std::pair{TIFF, QStringLiteral("tiff")}, std::pair{PNG, QStringLiteral("png")}}) {
        if (!carriesAny(info, {type}))
            continue;
        for (const auto& pasteboardItem : pasteboardItems)
            if (auto data = pasteboardItem->dataForType(type))
                item->addImageDataAttachment_withType(*data, name);
    }
    if (carriesAny(info, {FileURL})) {
        for (const auto& pasteboardItem : pasteboardItems)
            if (auto data = pasteboardItem->dataForType(FileURL))
                if (auto url = platform::Url::URLWithString(QString::fromUtf8(*data)))
                    item->addImageFileAttachment(*url);
    }
}
