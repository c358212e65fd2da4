#pragma once

#include "platform/ui/views/Responder.h"

#include <QString>
#include <memory>

namespace platform {

class Window;

// Owns a window, loaded lazily from the interface file of its name: the
// first request for window() runs windowWillLoad, loadWindow (the file's
// builder sets the window and sends awakeFromNib) and windowDidLoad.
class WindowController : public Responder {
public:
    WindowController() = default;
    // The file's owner is the controller unless another one (the document) is given.
    explicit WindowController(const QString& windowNibName, const ObjectPtr& owner = nullptr)
        : windowNibName_(windowNibName), owner_(owner)
    {
    }
    explicit WindowController(const std::shared_ptr<Window>& window);
    ~WindowController() override;
    QString className() const override { return QStringLiteral("NSWindowController"); }

    QString windowNibName() const { return windowNibName_; }
    std::shared_ptr<Window> window();
    void setWindow(const std::shared_ptr<Window>& window);
    bool isWindowLoaded() const { return window_ != nullptr; }

    virtual void windowWillLoad() {}
    virtual void loadWindow();
    virtual void windowDidLoad() {}

    // The document the window shows (held weakly); it takes actions after
    // the controller in the responder chain.
    ObjectPtr document() const { return document_.lock(); }
    void setDocument(const ObjectPtr& document) { document_ = document; }

    // Whether a window this controller shows is placed down and to the
    // right of the previous one; recorded for the host, which places windows.
    bool shouldCascadeWindows() const { return shouldCascade_; }
    void setShouldCascadeWindows(bool cascade) { shouldCascade_ = cascade; }

    void showWindow(const ObjectPtr& sender = nullptr);
    void close();

private:
    QString windowNibName_;
    std::weak_ptr<Object> owner_;
    std::shared_ptr<Window> window_;
    std::weak_ptr<Object> document_;
    bool loading_ = false;
    bool shouldCascade_ = true;
    bool pendingWindow_ = false;  // set in the constructor, attached on first use
};

}  // namespace platform
