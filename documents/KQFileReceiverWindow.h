#pragma once

#include "platform/ui/pasteboard/DraggingDestination.h"
#include "platform/ui/views/Window.h"

// A window that accepts dragged files, colours and links without doing
// anything with a drop itself: it only answers which operation a drag
// would get, so the drag shows the right cursor.
class KQFileReceiverWindow : public platform::Window, public platform::DraggingDestination {
public:
    using platform::Window::Window;
    QString className() const override { return QStringLiteral("KQFileReceiverWindow"); }

    // Registers for dragged file names.
    void awakeFromNib() override;
    unsigned draggingEntered(platform::DraggingSession& info) override;
    void draggingEnded(platform::DraggingSession& info) override;

    // Generic for a colour when allowed; for file names link, else copy,
    // when allowed; anything else is sent back to its source as a move.
    static unsigned operationForDrag(platform::DraggingSession& info, bool requestAnimationBack);
};
