#pragma once

#include <memory>

class KQTopClockController;

namespace platform {
class View;
class Window;
}

// What the accessory bars, the notification strip and the full-screen clock
// need of their editor: the views they dock into or resize, and its window.
class KQAccessoriesEditor {
public:
    virtual ~KQAccessoriesEditor() = default;

    // The editor's root view: accessory views and the notification strip
    // live in it and take its width.
    virtual std::shared_ptr<platform::View> view() const = 0;
    // The scroll view that shows the outline.
    virtual std::shared_ptr<platform::View> editorScrollView() const = 0;
    // The bar under the outline, covered by the first bottom accessory view.
    virtual std::shared_ptr<platform::View> footerView() const = 0;
    virtual std::shared_ptr<platform::Window> docWindow() const = 0;
    virtual std::shared_ptr<KQTopClockController> topClockController() const = 0;
};
