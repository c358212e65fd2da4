#pragma once

#include <functional>
#include <memory>

namespace platform {
class Window;
}
class KQDocumentDrawerViewController;

// The home window, made on first showing and kept for the process; every
// showing reloads its lists, activates the application and centres it.
class KQHomeWindowController {
public:
    void show();
    void close();
    bool isVisible() const;
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    const std::shared_ptr<KQDocumentDrawerViewController>& contentController() const { return content_; }

private:
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KQDocumentDrawerViewController> content_;
};
