/*
 * Draws the border over a multiple selection and turns mouse input on it into actions on the whole
 * selection. The covered items determine its size and place, which are worked out again on each
 * layout pass. A release goes to the editor to end the selection; a drag collects the editor's
 * items and hands them to the KQItemDragging member, which later supplies the pasteboard data. The
 * editor is held weakly, so each handler checks that it still exists.
 */
#include "items/KQSelectionMaskView.h"

#include "items/KQItemViewController.h"
#include "items/KQSelectionMaskEditor.h"
#include "platform/ui/drawing/Painter.h"
#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/views/ViewAnimator.h"

using platform::Rect;
using platform::Size;

KQSelectionMaskView::KQSelectionMaskView(const std::shared_ptr<KQSelectionMaskEditor>& editor) : editor_(editor)
{
    setAutoresizingMask(platform::AutoresizingMask::WidthSizable | platform::AutoresizingMask::HeightSizable);
}

void KQSelectionMaskView::viewDidMoveToSuperview()
{
    View::viewDidMoveToSuperview();
    // The view can move to a superview more than once; the check keeps it from registering again.
    if (platform::DragDestinationRegistry::registeredDraggedTypes(this).isEmpty())
        platform::DragDestinationRegistry::registerForDraggedTypes(sharedAs<platform::Responder>(),
                                                                   {KQItemDragging::ItemDraggingType});
}

void KQSelectionMaskView::removeFromSuperview()
{
    // Lets go of the shared pointers, so a removed overlay doesn't keep items alive.
    overlaysItems_.clear();
    View::removeFromSuperview();
}

Size KQSelectionMaskView::intrinsicContentSize() const
{
    if (overlaysItems_.empty())
        return Size{0, 0};
    // The overlay stands where the first covered row's table row stands.
    const platform::ViewPtr first = overlaysItems_.front() ? overlaysItems_.front()->itemView() : nullptr;
    // Needs two levels above the item view, since the origin used is that of its superview within
    // the next view up.
    if (first && first->superview() && first->superview()->superview())
        const_cast<KQSelectionMaskView*>(this)->setFrameOrigin(first->superview()->frame().origin);
    // Heights are simply added: rows of 20, 34 and 20 give 74. An item without a view adds
    // nothing, and the width comes from the last item alone.
    float height = 0;
    for (const ItemPtr& item : overlaysItems_)
        if (const platform::ViewPtr view = item ? item->itemView() : nullptr)
            height += float(view->frame().height());
    const platform::ViewPtr last = overlaysItems_.back() ? overlaysItems_.back()->itemView() : nullptr;
    return Size{last ? last->frame().width() : 0.0, double(height)};
}

void KQSelectionMaskView::layout()
{
    // The rows may have moved or changed height since the last pass.
    invalidateIntrinsicContentSize();
    View::layout();
}

void KQSelectionMaskView::viewWillStartLiveResize()
{
    // Faded out while the window is being resized, then shown and measured again when the resize
    // ends.
    animator().setAlphaValue(0);
}

void KQSelectionMaskView::viewDidEndLiveResize()
{
    animator().setAlphaValue(1);
    invalidateIntrinsicContentSize();
}

void KQSelectionMaskView::drawRect(platform::Painter& painter, Rect /*dirtyRect*/)
{
    if (!borderColor_)
        return;
    const Size size = frame().size;
    painter.setStrokeColor(*borderColor_);
    // The inset keeps the stroke inside the frame: at 200 by 60 the rectangle runs from 3.5 to
    // 196.5 across and from 1.5 to 58.5 down.
    painter.strokeRoundedRect(Rect(3.5, 1.5, size.width - 7, size.height - 3), 3, 3, 3);
}

bool KQSelectionMaskView::acceptsFirstMouse(const platform::Event* /*event*/) const
{
    return true;
}

// A press does nothing yet, because it may become either a click or a drag; mouseUp() and
// mouseDragged() act on what follows.
void KQSelectionMaskView::mouseDown(const platform::Event& /*event*/)
{
}

void KQSelectionMaskView::mouseUp(const platform::Event& /*event*/)
{
    if (auto editor = this->editor())
        editor->removeMultipleSelection();
}

void KQSelectionMaskView::mouseDragged(const platform::Event& event)
{
    auto editor = this->editor();
    // Drag events keep coming as the mouse moves, so a drag already under way must not start
    // another.
    if (!editor || KQItemDragging::dragInProgress())
        return;
    KQItemDragging::Drag drag;
    // The items come from the editor, not from overlaysItems_, which serves only for measuring.
    drag.items = editor->itemsToWorkOn();
    drag.frameOf = KQItemDragging::FrameOf::Frame;
    drag.formation = platform::DraggingFormation::List;
    auto self = sharedAs<KQSelectionMaskView>();
    itemsToWriteToPasteBoard_.beginDrag(drag, event, self, self, self);
    editor->didBeginDraggingItemAnyType();
}

unsigned KQSelectionMaskView::draggingSession_sourceOperationMaskForDraggingContext(
    platform::DraggingSession* /*session*/, platform::DraggingContext /*context*/)
{
    return platform::DragOperation::Generic;
}

void KQSelectionMaskView::draggingSession_endedAtPoint_operation(platform::DraggingSession* /*session*/,
                                                  platform::Point /*screenPoint*/, unsigned /*operation*/)
{
    // The operation is ignored, so a cancelled drag is reported like a completed one.
    if (auto editor = this->editor())
        editor->didEndDraggingItemAnyType();
}

void KQSelectionMaskView::pasteboard_item_provideDataForType(platform::Pasteboard* /*pasteboard*/,
                                                             platform::PasteboardItem* item, const QString& type)
{
    // The request is answered by the same member that began the drag, so it must keep its state
    // until pasteboardFinished().
    itemsToWriteToPasteBoard_.provideDataForType(item, type);
}

void KQSelectionMaskView::pasteboardFinishedWithDataProvider(platform::Pasteboard* /*pasteboard*/)
{
    itemsToWriteToPasteBoard_.pasteboardFinished();
}
