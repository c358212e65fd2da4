#pragma once

#include "platform/ui/pasteboard/DragOperation.h"

namespace platform {

class DraggingSession;

// A drop target (a view or window registered for dragged types). Order of
// calls for one drag: entered, then updated on every move while inside;
// exited when the drag leaves, is cancelled or is released with no
// operation; on a drop with an operation prepare, perform and conclude;
// last ended, to the destination the drag finished over.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;
    virtual unsigned draggingEntered(DraggingSession& /*info*/) { return DragOperation::None; }
    virtual unsigned draggingUpdated(DraggingSession& /*info*/) { return lastEnteredOperation_; }
    virtual void draggingExited(DraggingSession& /*info*/) {}
    virtual bool prepareForDragOperation(DraggingSession& /*info*/) { return true; }
    virtual bool performDragOperation(DraggingSession& /*info*/) { return true; }
    virtual void concludeDragOperation(DraggingSession& /*info*/) {}
    virtual void draggingEnded(DraggingSession& /*info*/) {}

private:
    friend class DragSimulator;
    unsigned lastEnteredOperation_ = DragOperation::None;
};

}  // namespace platform
