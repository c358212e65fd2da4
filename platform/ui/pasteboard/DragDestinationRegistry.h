#pragma once

#include <QStringList>
#include <memory>

namespace platform {

class DraggingDestination;
class Responder;
class Window;

// Which views and windows take which dragged types (what the original's
// registerForDraggedTypes: keeps). Entries go away with their responder.
class DragDestinationRegistry {
public:
    static void registerForDraggedTypes(const std::shared_ptr<Responder>& responder, const QStringList& types);
    static void unregisterDraggedTypes(const Responder* responder);
    static QStringList registeredDraggedTypes(const Responder* responder);
    // The destination for a drag at a point of the window: the deepest view
    // under it (or, past them, the window) that is registered for one of the
    // types and is a drag destination; null when none is.
    static DraggingDestination* destinationAt(const std::shared_ptr<Window>& window, double x, double y,
                                              const QStringList& types);
    static void resetForTesting();
};

}  // namespace platform
