#include "items/KQItemBackView.h"

#include "items/KQItemViewController.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingSession.h"

using platform::Event;

void KQItemBackView::mouseDragged(const Event& /*event*/)
{
}

unsigned KQItemBackView::draggingSession_sourceOperationMaskForDraggingContext(platform::DraggingSession* /*session*/,
                                                                               platform::DraggingContext /*context*/)
{
    return platform::DragOperation::Generic;
}

void KQItemBackView::pasteboard_item_provideDataForType(platform::Pasteboard* /*pasteboard*/,
                                                        platform::PasteboardItem* /*item*/, const QString& /*type*/)
{
}

unsigned KQItemBackView::draggingEntered(platform::DraggingSession& /*info*/)
{
    return platform::DragOperation::None;
}

unsigned KQItemBackView::draggingUpdated(platform::DraggingSession& /*info*/)
{
    return platform::DragOperation::None;
}

void KQItemBackView::draggingExited(platform::DraggingSession& /*info*/)
{
}

void KQItemBackView::draggingEnded(platform::DraggingSession& /*info*/)
{
}
