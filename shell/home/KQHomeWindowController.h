#pragma once

#include <functional>
#include <memory>

namespace platform {
class Window;
}
class KQDocumentDrawerViewController;
class KQTemplateViewController;

// The home window, made on first showing and kept for the process; every
// showing reloads its lists, activates the application and centres it.
class KQHomeWindowController {
public:
    void show();
    void close();
    // The add-template tile opens the templates window, from the home
    // window's strips or any other owner's (the tray's popover).
    void connectTemplatesWindow();
    bool isVisible() const;
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    const std::shared_ptr<KQDocumentDrawerViewController>& contentController() const { return content_; }
    // The templates window, made on the add-template tile's first use.
    const std::shared_ptr<KQTemplateViewController>& templatesController() const { return templates_; }

private:
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KQDocumentDrawerViewController> content_;
    std::shared_ptr<KQTemplateViewController> templates_;
};
