#pragma once

namespace platform {

class WindowController;

// What a window controller and its window ask the document they show. The
// document architecture implements it; views only know this much of it, so
// a window can let its document ask to save before it closes.
class WindowDocument {
public:
    virtual ~WindowDocument() = default;
    // Around the loading of the controller's window from its interface file.
    virtual void windowControllerWillLoadWindow(WindowController* controller) = 0;
    virtual void windowControllerDidLoadWindow(WindowController* controller) = 0;
    // Asked by performClose before the window's delegate; false keeps the
    // window open (the user chose to cancel, or saving failed).
    virtual bool shouldCloseWindowController(WindowController* controller) = 0;
};

}  // namespace platform
