#pragma once

#include <memory>
#include <vector>

class KQItemConnectEditorOperation;
class KQItemConnectionsController;
class KQItemViewController;

namespace platform {
class Window;
}

// What item connections need of their editor: the outline, the document
// window the menus open in, its connections controller, and the operations
// proxy that records the undo steps.
class KQItemConnectionsEditor {
public:
    using ItemPtr = std::shared_ptr<KQItemViewController>;

    virtual ~KQItemConnectionsEditor() = default;

    virtual std::vector<ItemPtr> outlineItems() const = 0;
    virtual std::shared_ptr<platform::Window> docWindow() const = 0;
    virtual std::shared_ptr<KQItemConnectionsController> connectionsController() const = 0;
    // Executes the operation unless it skips execution, and registers its
    // inverse as the undo step under its action name when it is undoable.
    virtual bool performEditorOperation(const std::shared_ptr<KQItemConnectEditorOperation>& operation) = 0;
};
