#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/pasteboard/DragOperation.h"

namespace platform {

class DraggingSession;

// What the view that started a drag hears. Points are in screen coordinates.
class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    virtual unsigned draggingSession_sourceOperationMaskForDraggingContext(DraggingSession* session,
                                                                           DraggingContext context) = 0;
    virtual void draggingSession_willBeginAtPoint(DraggingSession* /*session*/, Point /*screenPoint*/) {}
    virtual void draggingSession_movedToPoint(DraggingSession* /*session*/, Point /*screenPoint*/) {}
    virtual void draggingSession_endedAtPoint_operation(DraggingSession* /*session*/, Point /*screenPoint*/,
                                                        unsigned /*operation*/)
    {
    }
};

}  // namespace platform
