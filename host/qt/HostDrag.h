#pragma once

#include <QPointF>
#include <QtCore/qnamespace.h>

class QDragMoveEvent;
class QDropEvent;

namespace host {

class HostWindow;

// Drags on the desktop. A drag a view starts (a platform dragging session)
// is moved by the host itself while the pointer stays over the
// application's windows, and handed to the desktop as a QDrag, with the
// same types, image and operations, once it leaves them. Drags from other
// programs reach the platform's destinations as a session of their own.
class HostDrag {
public:
    static void noteMouseDown(HostWindow& window);
    // After a drag event went to the window: a session that began there is
    // taken over.
    static void noteMouseDragged(HostWindow& window);
    // Whether the host's drag took the move or release.
    static bool mouseMoved(HostWindow& window, QPointF position, Qt::MouseButtons buttons);
    static bool mouseReleased(HostWindow& window, QPointF position);
    static bool isDragging();
    // Escape: the host's drag ends with nothing dropped; the pointer's
    // moves and release until the button goes up belong to it still.
    // Whether there was one to end.
    static bool cancel();

    // Desktop drags over a window.
    static void dragMoved(HostWindow& window, QDragMoveEvent* event);
    static void dragLeft(HostWindow& window);
    static void dropped(HostWindow& window, QDropEvent* event);

    // Ends any drag in progress (the host stopping).
    static void reset();
};

}  // namespace host
