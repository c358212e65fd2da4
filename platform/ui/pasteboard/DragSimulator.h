#pragma once

#include "platform/core/base/Geometry.h"
#include "platform/ui/pasteboard/DraggingSession.h"

#include <memory>

namespace platform {

class DraggingDestination;
class Window;

// Moves a drag session over windows without a desktop: each move finds the
// registered destination under the point and calls it in the original order
// (see DraggingDestination); drop or cancel finishes the session and tells
// the source how it ended. The host drives real drags the same way.
class DragSimulator {
public:
    // The current session when none is given.
    explicit DragSimulator(DraggingSessionPtr session = DraggingSession::current());

    const DraggingSessionPtr& session() const { return session_; }
    // Moves to a point in the window's coordinates; answers the operation
    // the destination there accepts (None without one).
    unsigned moveTo(const std::shared_ptr<Window>& window, Point locationInWindow);
    // Releases the drag where it is; answers the operation performed.
    unsigned drop();
    // Escape: the drag ends with no operation.
    void cancel();

    DraggingDestination* currentDestination() const { return destination_; }
    unsigned currentOperation() const { return operation_; }

private:
    unsigned masked(unsigned operation) const;
    void finish(unsigned operation);
    Point screenPoint() const;

    DraggingSessionPtr session_;
    DraggingDestination* destination_ = nullptr;
    unsigned operation_ = DragOperation::None;
};

}  // namespace platform
