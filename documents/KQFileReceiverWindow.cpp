/*
 * Answers drags over the window with an operation chosen from the pasteboard's types and the
 * operations the source permits. Loading the window registers it for file names, and entering
 * drags are then judged by operationForDrag, which keeps no state.
 */
#include "documents/KQFileReceiverWindow.h"

#include "platform/ui/pasteboard/DragDestinationRegistry.h"
#include "platform/ui/pasteboard/DragOperation.h"
#include "platform/ui/pasteboard/DraggingSession.h"
#include "platform/ui/pasteboard/Pasteboard.h"
#include "platform/ui/pasteboard/PasteboardType.h"

namespace DragOperation = platform::DragOperation;

void KQFileReceiverWindow::awakeFromNib()
{
    platform::Window::awakeFromNib();
    platform::DragDestinationRegistry::registerForDraggedTypes(sharedAs<platform::Responder>(),
                                                               {platform::PasteboardType::FileNames});
}

unsigned KQFileReceiverWindow::draggingEntered(platform::DraggingSession& info)
{
    return operationForDrag(info, true);
}

void KQFileReceiverWindow::draggingEnded(platform::DraggingSession& info)
{
    operationForDrag(info, false);
}

// The order of the tests sets the priority: a colour comes before file names, and link before
// copy. A colour drag that does not permit Generic goes on to the file name test. A missing
// pasteboard counts as one without types.
unsigned KQFileReceiverWindow::operationForDrag(platform::DraggingSession& info, bool requestAnimationBack)
{
    const unsigned mask = info.draggingSourceOperationMask();
    const auto pasteboard = info.draggingPasteboard();
    const QStringList types = pasteboard ? pasteboard->types() : QStringList();
    if (types.contains(platform::PasteboardType::Color) && (mask & DragOperation::Generic))
        return DragOperation::Generic;
    if (types.contains(platform::PasteboardType::FileNames)) {
        if (mask & DragOperation::Link)
            return DragOperation::Link;
        if (mask & DragOperation::Copy)
            return DragOperation::Copy;
    }
    // Reached when no type matched or the source permits none of the wanted operations. Move is
    // returned without consulting the mask.
    if (requestAnimationBack)
        info.setAnimatesToStartingPositionsOnCancelOrFail(true);
    return DragOperation::Move;
}
